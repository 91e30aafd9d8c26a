/*
 * Filters a toolkit click before it becomes OnClick. ToolkitClicked drops taps under an
 * advertisement or in a hidden window, then the virtual ClickButton raises the event; a direct
 * call to ClickButton skips that first filter.
 */
#include "ui/buttons/MyButton.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "services/MyAdsManager.h"
#include "ui/windows/CanvasGroupBased.h"

HG_COMPONENT(MyButton) {
    t.Field("OnClick", &MyButton::OnClick);
    t.Method("ClickButton", &MyButton::ClickButton);
    t.Method("SetInteractable", &MyButton::SetInteractable);
}

void MyButton::OnCreate() {
    image = GetComponent<engine::Image>();
    button = GetComponent<engine::Button>();
    interactable = true;
    button->onClick.AddListener<&MyButton::ToolkitClicked>(this);
}

void MyButton::ToolkitClicked() {
    if (Brackenfold::Scripts::MyAds::MyAdsManager::_isShowingAds) return;
    // Climbs from the button itself to the root; one hidden window on the way is enough to drop
    // the tap.
    for (const engine::Entity* e = &entity(); e; e = e->parent())
        if (const auto* window = e->GetComponent<UI::CanvasGroupBased>();
            window && !window->IsShown())
            return;
    ClickButton();
}

void MyButton::ClickButton() {
    if (interactable && (!OnClick.calls.empty() || !OnClick.listeners.Empty())) OnClick.Invoke();
}

void MyButton::SetInteractable(bool value) {
    // Lets the call work before OnCreate has found the image.
    if (!image) image = GetComponent<engine::Image>();
    interactable = value;
    image->color = value ? kInteractableTint : kNotInteractableTint;
}
