// InputActionAsset: a set of action maps and control schemes, built from the standard JSON
// form of an action asset:
//   { "name": ..., "maps": [ { "name", "id", "actions": [ { "name", "type", "id",
//     "expectedControlType", "processors", "interactions" } ], "bindings": [ { "name", "id",
//     "path", "interactions", "processors", "groups", "action", "isComposite",
//     "isPartOfComposite" } ] } ], "controlSchemes": [ { "name", "bindingGroup",
//     "devices": [ { "devicePath", "isOptional", "isOR" } ] } ] }
// A broken text gives a LoadError naming the file, the JSON path and the problem. What the text
// holds that cannot be used here (a composite of an unknown kind, a binding of an action that
// is gone, an unknown interaction or processor) is left out with a warning of the same form,
// logged and kept in warnings(). The older form's keys are read as they were meant:
// "expectedControlLayout", "passThrough", "continuous", and bindings listed inside an action.
// The asset is enabled and disabled as a whole; files ending in ".inputactions" load as shared
// assets.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Errors.h"
#include "engine/input/IInputActionCollection.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputDevice;

class InputActionAsset : public Asset, public IInputActionCollection {
public:
    // Throws LoadError naming `file`.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& text,
                                                      const std::string& file);

    InputActionAsset() = default;
    ~InputActionAsset() override;

    // The text the asset was built from, and the file it came from.
    const std::string& json() const { return json_; }
    const std::string& file() const { return file_; }
    // The file, or the asset's name when it was built from text alone: what errors name.
    const std::string& source() const { return file_.empty() ? name() : file_; }
    // What the loader left out or did not apply, in file order.
    const std::vector<LoadError>& warnings() const { return warnings_; }
    // Logs the warning and keeps it.
    void AddWarning(LoadError warning);

    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& controlSchemes() const override { return schemes_; }

    // By name (case-insensitive) or id. With `throwIfNotFound`, a missing map throws a
    // LoadError naming the file and the map.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Fire" (first map that has it) or "Gameplay/Fire".
    InputAction* FindAction(std::string_view name, bool throwIfNotFound = false) const;
    // -1 when absent.
    int FindControlSchemeIndex(std::string_view name) const;
    void AddControlScheme(InputControlScheme scheme);
    void RemoveControlScheme(std::string_view name);

    // Only bindings of this group are live while set.
    const std::optional<std::string>& bindingMask() const override { return bindingMask_; }
    void SetBindingMask(std::optional<std::string> group) override;
    // Only these devices are used while set.
    std::optional<std::vector<InputDevice*>> devices() const override;
    void SetDevices(std::optional<std::vector<InputDevice*>> devices) override;
    bool UsesDevice(const InputDevice& device) const;

    bool Contains(const InputAction& action) const override;
    void Enable() override;
    void Disable() override;
    // Every map enabled.
    bool enabled() const;

    // Every action of every map, in order.
    InputActionIterator begin() const override { return InputActionIterator(&maps_, 0); }
    InputActionIterator end() const override { return InputActionIterator(&maps_, maps_.size()); }

    // Building (the loader).
    InputActionMap& AddActionMap(std::string name, std::string id);
    void SetSource(std::string json, std::string file);

private:
    void Reresolve();

    std::string json_;
    std::string file_;
    std::vector<LoadError> warnings_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<std::string> bindingMask_;
    std::optional<std::vector<int>> deviceIds_;
};

} // namespace engine
