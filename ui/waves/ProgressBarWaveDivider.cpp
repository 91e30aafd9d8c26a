/*
 * Moves a marker's body along the bar and switches its star and its whole entity on or off. Enable
 * and Disable build on Activate and Deactivate, which touch the star alone, so a marker can stay
 * visible without its star.
 */
#include "ui/waves/ProgressBarWaveDivider.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using My::UI::ProgressBarWaveDivider;

HG_COMPONENT(My::UI::ProgressBarWaveDivider) {
    t.Field("SliderValue", &ProgressBarWaveDivider::SliderValue);
    t.Field("BackGround", &ProgressBarWaveDivider::BackGround);
    t.Field("YellowStar", &ProgressBarWaveDivider::YellowStar);
    t.Method("SetPosition", &ProgressBarWaveDivider::SetPosition);
    t.Method("Activate", &ProgressBarWaveDivider::Activate);
    t.Method("Deactivate", &ProgressBarWaveDivider::Deactivate);
    t.Method("Enable", &ProgressBarWaveDivider::Enable);
    t.Method("Disable", &ProgressBarWaveDivider::Disable);
}

namespace My::UI {

void ProgressBarWaveDivider::SetPosition(const engine::Vec3& pos) {
    // Only x is used, so the body keeps its height and depth; the move takes kMoveSeconds (0.5 s).
    engine::Tweens::MoveX(BackGround->transform(), pos.x, kMoveSeconds);
}

void ProgressBarWaveDivider::Activate() {
    YellowStar->entity().SetActive(true);
}

void ProgressBarWaveDivider::Deactivate() {
    YellowStar->entity().SetActive(false);
}

void ProgressBarWaveDivider::Enable() {
    // The star is switched on first, so it is already active when the marker appears.
    Activate();
    entity().SetActive(true);
}

void ProgressBarWaveDivider::Disable() {
    Deactivate();
    entity().SetActive(false);
}

} // namespace My::UI
