// Shared by the input tests: a world with an input system, small action assets from inline
// JSON, and a recorder of action callbacks.
#pragma once

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <memory>
#include <string>
#include <vector>

namespace input_test {

// One map "Test" with the given actions and bindings (JSON array bodies).
inline std::string AssetJson(const std::string& actions, const std::string& bindings) {
    return R"({ "name": "Test", "maps": [ { "name": "Test", "id": "m1", "actions": [ )" + actions +
           R"( ], "bindings": [ )" + bindings + R"( ] } ] })";
}

inline std::string Action(const std::string& name, const std::string& type,
                          const std::string& processors = "",
                          const std::string& interactions = "") {
    return R"({ "name": ")" + name + R"(", "type": ")" + type + R"(", "id": "id-)" + name +
           R"(", "expectedControlType": "", "processors": ")" + processors +
           R"(", "interactions": ")" + interactions + R"(" })";
}

inline std::string Binding(const std::string& action, const std::string& path,
                           const std::string& name = "", bool composite = false, bool part = false,
                           const std::string& processors = "",
                           const std::string& interactions = "") {
    return R"({ "name": ")" + name + R"(", "id": "", "path": ")" + path +
           R"(", "interactions": ")" + interactions + R"(", "processors": ")" + processors +
           R"(", "groups": "", "action": ")" + action + R"(", "isComposite": )" +
           (composite ? "true" : "false") + R"(, "isPartOfComposite": )" +
           (part ? "true" : "false") + " }";
}

struct Call {
    std::string phase;
    engine::Vec4 value;
    std::string control;
    double time = 0;
};

// Records every callback of the actions it listens to, as "started" / "performed" /
// "cancelled" with the value and the control's path.
class Recorder {
public:
    void Listen(engine::InputAction& action) {
        action.started.Add([this](const engine::CallbackContext& c) { Note("started", c); });
        action.performed.Add([this](const engine::CallbackContext& c) { Note("performed", c); });
        action.cancelled.Add([this](const engine::CallbackContext& c) { Note("cancelled", c); });
    }
    std::vector<std::string> Phases() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            out.push_back(c.phase);
        return out;
    }
    void Clear() { calls.clear(); }
    std::vector<Call> calls;

private:
    void Note(const char* phase, const engine::CallbackContext& c) {
        calls.push_back({phase, c.value().data, c.control() ? c.control()->path() : "", c.time()});
    }
};

class InputTest : public testing_support::HeadlessTest {
protected:
    engine::InputSystem& input() { return world().System<engine::InputSystem>(); }
    engine::InputActionAsset& Load(const std::string& json) {
        assets_.push_back(engine::InputActionAsset::FromJson(json, "test.inputactions"));
        return *assets_.back();
    }
    engine::InputAction& Only(engine::InputActionAsset& asset, const std::string& name = "A") {
        return *asset.FindAction(name, true);
    }
    // The asset dies before the world, as a shared asset would.
    void TearDown() override { assets_.clear(); }

    std::vector<std::unique_ptr<engine::InputActionAsset>> assets_;
};

} // namespace input_test
