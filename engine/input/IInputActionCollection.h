// IInputActionCollection: what every collection of actions offers (the asset itself, and typed
// wrappers around one): the binding mask, the device list, the control schemes, membership,
// enabling and disabling as a whole, and iteration over every action in map order.
#pragma once

#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlScheme.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class InputDevice;

// Walks the actions of a list of maps, map by map.
class InputActionIterator {
public:
    using Maps = std::vector<std::unique_ptr<InputActionMap>>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = InputAction;
    using difference_type = std::ptrdiff_t;
    using pointer = InputAction*;
    using reference = InputAction&;

    InputActionIterator() = default;
    InputActionIterator(const Maps* maps, size_t map) : maps_(maps), map_(map) { Settle(); }
    InputAction& operator*() const { return *(*maps_)[map_]->actions()[action_]; }
    InputAction* operator->() const { return &**this; }
    InputActionIterator& operator++() {
        ++action_;
        Settle();
        return *this;
    }
    InputActionIterator operator++(int) {
        InputActionIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const InputActionIterator& o) const {
        return map_ == o.map_ && action_ == o.action_;
    }

private:
    void Settle() {
        while (maps_ && map_ < maps_->size() && action_ >= (*maps_)[map_]->actions().size()) {
            ++map_;
            action_ = 0;
        }
    }
    const Maps* maps_ = nullptr;
    size_t map_ = 0, action_ = 0;
};

class IInputActionCollection {
public:
    virtual ~IInputActionCollection() = default;

    // Only bindings of this group are live while set.
    virtual const std::optional<std::string>& bindingMask() const = 0;
    virtual void SetBindingMask(std::optional<std::string> group) = 0;
    // Only these devices are used while set.
    virtual std::optional<std::vector<InputDevice*>> devices() const = 0;
    virtual void SetDevices(std::optional<std::vector<InputDevice*>> devices) = 0;
    virtual const std::vector<InputControlScheme>& controlSchemes() const = 0;
    virtual bool Contains(const InputAction& action) const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual InputActionIterator begin() const = 0;
    virtual InputActionIterator end() const = 0;
};

} // namespace engine
