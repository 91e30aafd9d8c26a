/*
 * Turns the authored action text into the shared input wrapper at load time and forwards the
 * on/off switch to it; Enable and Disable dereference that wrapper, so OnLoaded must come first.
 */
#include "ui/input/Input_SO.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"

namespace My::Scriptables {

engine::Static<engine::Ref<Input_SO>> Input_SO::instance;

void Input_SO::Enable() {
    inputs->Enable();
}

void Input_SO::Disable() {
    inputs->Disable();
}

void Input_SO::OnLoaded() {
    const engine::InputActionAsset& source = actions.Require();
    // A LoadError thrown here leaves `instance` as it was.
    inputs = std::make_unique<InputOfPlayer>(source.json(), source.source());
    instance = this;
}

} // namespace My::Scriptables

HG_ASSET(My::Scriptables::Input_SO) {
    t.Field("actions", &My::Scriptables::Input_SO::actions);
}
