#include "ui/buttons/HideAllUIButton.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "flow/SceneUI.h"
#include "ui/windows/DevPanelWindow.h"

#include <algorithm>

HG_COMPONENT(HideAllUIButton) {
    t.Base<MyButton>();
}

void HideAllUIButton::OnCreate() {
    MyButton::OnCreate();
    _sceneUi = world().FindObjectOfType<SceneUI>();
    _devPanelWindow = entity().GetComponentInParent<UI::DevPanelWindow>();
}

void HideAllUIButton::ClickButton() {
    MyButton::ClickButton();
    if (!_sceneUi) return;
    _sceneUi->SetActiveAllWindow(false);
    _devPanelWindow->Enable(false, -1, -1);
    if (checkCornerClickLoop) _sceneUi->StopRoutine(checkCornerClickLoop);
    checkCornerClickLoop = _sceneUi->StartRoutine(CheckCornerClick(_sceneUi));
}

engine::Routine HideAllUIButton::CheckCornerClick(engine::Ref<SceneUI> sceneUi) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float corner = std::min(width, height) / 5;
    // A press is new when the pointer's press control is down and has changed since the last
    // look, or when the pointer in use is another one than at the last look. The first look
    // only takes note: a press held from before the click does not count.
    bool first = true;
    int seenDevice = 0;
    uint64_t seenStamp = 0;
    for (;;) {
        engine::InputSystem* input = engine::InputSystem::Find();
        engine::InputDevice* pointer = input ? input->currentPointer() : nullptr;
        const engine::InputControl* press = pointer ? pointer->FindControl("press") : nullptr;
        if (press) {
            const bool changed = pointer->id() != seenDevice || press->changeStamp() != seenStamp;
            const bool wentDown = !first && changed && press->IsPressed(0.5f);
            seenDevice = pointer->id();
            seenStamp = press->changeStamp();
            const engine::Vec2 at = input->pointerPosition();
            if (wentDown && at.x > width - corner && at.y > height - corner) {
                sceneUi->SetActiveAllWindow(true);
                co_return;
            }
        }
        first = false;
        co_await engine::NextFrame();
    }
}
