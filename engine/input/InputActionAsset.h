// InputActionAsset: a set of action maps and control schemes, built from the standard JSON
// form of an action asset:
//   { "name": ..., "maps": [ { "name", "id", "actions": [ { "name", "type", "id",
//     "expectedControlType", "processors", "interactions" } ], "bindings": [ { "name", "id",
//     "path", "interactions", "processors", "groups", "action", "isComposite",
//     "isPartOfComposite" } ] } ], "controlSchemes": [ { "name", "bindingGroup",
//     "devices": [ { "devicePath", "isOptional", "isOR" } ] } ] }
// A broken text gives a LoadError naming the file, the JSON path and the problem. The asset is
// enabled and disabled as a whole; files ending in ".inputactions" load as shared assets.
#pragma once

#include "engine/core/Asset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlScheme.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputDevice;

class InputActionAsset : public Asset {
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

    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }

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
    const std::optional<std::string>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<std::string> group);
    // Only these devices are used while set.
    std::optional<std::vector<InputDevice*>> devices() const;
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);
    bool UsesDevice(const InputDevice& device) const;

    bool Contains(const InputAction& action) const;
    void Enable();
    void Disable();
    // Every map enabled.
    bool enabled() const;

    // Every action of every map, in order.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = InputAction;
        using difference_type = std::ptrdiff_t;
        using pointer = InputAction*;
        using reference = InputAction&;
        iterator() = default;
        iterator(const InputActionAsset* asset, size_t map, size_t action);
        InputAction& operator*() const;
        InputAction* operator->() const { return &**this; }
        iterator& operator++();
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const iterator& o) const { return map_ == o.map_ && action_ == o.action_; }

    private:
        void Settle();
        const InputActionAsset* asset_ = nullptr;
        size_t map_ = 0, action_ = 0;
    };
    iterator begin() const { return iterator(this, 0, 0); }
    iterator end() const { return iterator(this, maps_.size(), 0); }

    // Building (the loader).
    InputActionMap& AddActionMap(std::string name, std::string id);
    void SetSource(std::string json, std::string file);

private:
    void Reresolve();

    std::string json_;
    std::string file_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<std::string> bindingMask_;
    std::optional<std::vector<int>> deviceIds_;
};

} // namespace engine
