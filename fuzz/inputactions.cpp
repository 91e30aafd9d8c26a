// Fuzzes the action-asset reader: any text either loads (perhaps with warnings) or gives a
// LoadError. A text that loads is then enabled against one device of each kind and fed a little
// input over a second of clock, so the bindings it names are resolved and its composites,
// processors and interactions run.
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputSystem.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

using namespace engine;

namespace {

// The asset goes before the world, as a shared asset would.
void Play(std::unique_ptr<InputActionAsset> owned) {
    World world;
    InputActionAsset& asset = *owned;
    InputSystem& input = world.System<InputSystem>();
    for (const char* layout : {"Keyboard", "Mouse", "Touchscreen", "Gamepad", "Pen", "Joystick"})
        input.AddDevice(layout);
    for (InputAction& action : asset)
        action.performed.Add([](const CallbackContext&) {});
    asset.Enable();
    for (const auto& scheme : asset.controlSchemes()) {
        asset.SetBindingMask(scheme.bindingGroup);
        world.Frame(1.0f / 60.0f);
    }
    asset.SetBindingMask(std::nullopt);
    input.SetDeviceUsages(*input.FindDevice("XRController"), {"LeftHand"});
    input.QueueKey("w", true);
    input.QueueKey("space", true);
    input.QueueKey("leftShift", true);
    input.QueueValue("<Gamepad>/rightTrigger", 1.0f);
    input.QueueTouch(0, TouchPhase::Began, {100, 100});
    input.QueuePointerMove({140, 120});
    world.Frame(1.0f / 60.0f);
    input.QueueTouch(0, TouchPhase::Moved, {160, 130});
    input.QueueKey("w", false);
    world.Frame(0.5f);
    input.QueueTouch(0, TouchPhase::Ended, {160, 130});
    input.QueueKey("space", false);
    input.QueueKey("leftShift", false);
    input.QueueValue("<Gamepad>/rightTrigger", 0.0f);
    world.Frame(1.0f / 60.0f);
    // A quick tap, and the clock running on past every interaction's time.
    input.QueueTouch(1, TouchPhase::Began, {40, 40});
    world.Frame(1.0f / 60.0f);
    input.QueueTouch(1, TouchPhase::Ended, {40, 40});
    world.Frame(1.0f / 60.0f);
    world.Frame(1.0f);
    for (const auto& map : asset.actionMaps())
        for (const auto& action : map->actions())
            (void)asset.FindAction(map->name() + "/" + action->name());
    asset.Disable();
    owned.reset();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Error, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<InputActionAsset> asset;
    try {
        asset = InputActionAsset::FromJson(text, "fuzz.inputactions");
    } catch (const LoadError& e) {
        // Whatever went wrong, the message names the file it came from.
        if (e.file() != "fuzz.inputactions") {
            std::fprintf(stderr, "fuzz_inputactions: the error does not name the file: %s\n",
                         e.what());
            std::abort();
        }
        return 0;
    }
    Play(std::move(asset));
    return 0;
}
