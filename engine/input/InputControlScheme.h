// A control scheme of an action asset: a name, the binding group its bindings carry, and the
// devices it asks for. Kept as data: nothing selects a scheme unless asked to.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct InputControlScheme {
    struct DeviceRequirement {
        std::string devicePath; // "<Keyboard>"
        bool isOptional = false;
        bool isOR = false; // combined with the previous requirement by "or" rather than "and"
        bool operator==(const DeviceRequirement&) const = default;
    };

    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> devices;
};

} // namespace engine
