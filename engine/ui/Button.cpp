/*
 * Funnels pointer clicks and clicks from code through one interactable check, so onClick stays
 * silent while that fails.
 */
#include "engine/ui/Button.h"

HG_COMPONENT(engine::Button) {
    t.Base<engine::Selectable>();
    t.Field("onClick", &engine::Button::onClick);
    t.Method("Click", &engine::Button::Click);
}

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

} // namespace engine
