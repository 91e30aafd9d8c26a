/*
 * Holds an asset's maps, control schemes, binding mask and device list, and answers lookups over
 * them. Lookups walk the lists in stored order and the first match wins. A change of mask or
 * device list is stored first and only then passed on as a request to resolve again, so that the
 * new value is in place when bindings are resolved. Enabling and disabling are handed to the maps
 * one after another.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

// Clearing here, not in the implicit member destruction, lets the maps go while the schemes, mask
// and device list, declared after them, still exist.
InputActionAsset::~InputActionAsset() {
    // Maps unregister from the input system as they go.
    maps_.clear();
}

// The reference stays valid when more maps are added, because the vector holds pointers. Duplicate
// names are not checked here; ReadMap does that before calling.
InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
    maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(name), std::move(id)));
    return *maps_.back();
}

void InputActionAsset::AddWarning(LoadError warning) {
    Log::Warning(warning.what());
    warnings_.push_back(std::move(warning));
}

void InputActionAsset::SetSource(std::string json, std::string file) {
    json_ = std::move(json);
    file_ = std::move(file);
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId,
                                                bool throwIfNotFound) const {
    // Ids must match exactly. An empty id is skipped, so looking up an empty string cannot hit a
    // map merely because it has no id.
    for (const auto& m : maps_)
        if (InputNameEquals(m->name(), nameOrId) || (!m->id().empty() && m->id() == nameOrId))
            return m.get();
    if (throwIfNotFound)
        throw LoadError(source(), "/maps", "no action map named \"" + std::string(nameOrId) + "\"");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view name, bool throwIfNotFound) const {
    // Only the first slash splits: "Gameplay/Fire" looks for "Fire" in the map "Gameplay" and in
    // no other.
    if (size_t slash = name.find('/'); slash != std::string_view::npos) {
        InputActionMap* map = FindActionMap(name.substr(0, slash), throwIfNotFound);
        return map ? map->FindAction(name.substr(slash + 1), throwIfNotFound) : nullptr;
    }
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(name)) return a;
    if (throwIfNotFound)
        throw LoadError(source(), "/maps",
                        "no action named \"" + std::string(name) + "\" in any map");
    return nullptr;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (size_t i = 0; i < schemes_.size(); ++i)
        if (InputNameEquals(schemes_[i].name, name)) return static_cast<int>(i);
    return -1;
}

void InputActionAsset::AddControlScheme(InputControlScheme scheme) {
    if (FindControlSchemeIndex(scheme.name) >= 0)
        throw InvalidOperationError("Input actions \"" + name() +
                                    "\" already have a control scheme named \"" + scheme.name +
                                    "\"");
    schemes_.push_back(std::move(scheme));
}

void InputActionAsset::RemoveControlScheme(std::string_view name) {
    int i = FindControlSchemeIndex(name);
    if (i >= 0) schemes_.erase(schemes_.begin() + i);
}

void InputActionAsset::SetBindingMask(std::optional<std::string> group) {
    bindingMask_ = std::move(group);
    Reresolve();
}

// No value means no restriction. Ids whose device is no longer found are left out, so the result
// can be shorter than the list that was set, and it is empty without an input system.
std::optional<std::vector<InputDevice*>> InputActionAsset::devices() const {
    if (!deviceIds_) return std::nullopt;
    std::vector<InputDevice*> out;
    if (InputSystem* system = InputSystem::Find())
        for (int id : *deviceIds_)
            if (InputDevice* d = system->FindDevice(id)) out.push_back(d);
    return out;
}

// Ids are kept instead of pointers, so a device that goes away leaves nothing dangling. An empty
// list differs from no list: UsesDevice then refuses every device.
void InputActionAsset::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    if (!devices) {
        deviceIds_.reset();
    } else {
        deviceIds_.emplace();
        for (InputDevice* d : *devices)
            if (d) deviceIds_->push_back(d->id());
    }
    Reresolve();
}

bool InputActionAsset::UsesDevice(const InputDevice& device) const {
    return !deviceIds_ ||
           std::find(deviceIds_->begin(), deviceIds_->end(), device.id()) != deviceIds_->end();
}

void InputActionAsset::Reresolve() {
    for (const auto& m : maps_)
        if (m->system_) m->system_->RequestResolve();
}

bool InputActionAsset::Contains(const InputAction& action) const {
    return std::any_of(maps_.begin(), maps_.end(),
                       [&](const auto& m) { return &action.actionMap() == m.get(); });
}

void InputActionAsset::Enable() {
    for (const auto& m : maps_)
        m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : maps_)
        m->Disable();
}

bool InputActionAsset::enabled() const {
    // all_of is true for an empty range, so without the first test an asset with no maps would
    // count as enabled.
    return !maps_.empty() &&
           std::all_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled(); });
}

} // namespace engine
