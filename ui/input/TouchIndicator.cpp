/*
 * Links two scale tweens to the cancelled event of the fire action: Visualise places the marker
 * and starts its growth, and the end of that growth calls Shrink. The subscription lasts from
 * OnEnable to OnDisable.
 */
#include "ui/input/TouchIndicator.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"

void TouchIndicator::OnEnable() {
    inputs->inputs->Gameplay().Fire().cancelled.Add<&TouchIndicator::Visualise>(this);
}

void TouchIndicator::OnDisable() {
    inputs->inputs->Gameplay().Fire().cancelled.Remove<&TouchIndicator::Visualise>(this);
}

void TouchIndicator::Visualise(const engine::CallbackContext&) {
    engine::Transform& marker = touch->entity().transform();
    engine::Vec2 at = world().System<engine::InputSystem>().pointerPosition();
    // On a screen-space canvas world units are screen pixels.
    marker.SetPosition(engine::Vec3(at, marker.position().z));
    // A marker still at half size from an earlier release drops to zero here, so each flash starts
    // from nothing.
    marker.SetLocalScale(engine::Vec3(0));
    engine::Tweens::Scale(marker, 1.0f, kGrowSeconds).OnComplete<&TouchIndicator::Shrink>(this);
}

void TouchIndicator::Shrink() {
    engine::Tweens::Scale(touch->entity().transform(), 0.0f, kShrinkSeconds);
}

HG_COMPONENT(TouchIndicator) {
    t.Field("inputs", &TouchIndicator::inputs);
    t.Field("touch", &TouchIndicator::touch);
}
