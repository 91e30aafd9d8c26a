/*
 * Tweens one material between two set colours: a shot starts the native fade at once and leaves
 * the way back to a routine.
 */
#include "heroes/HeroPortalColorHandler.h"

#include "engine/tween/MaterialTweens.h"

HG_COMPONENT(HeroPortalColorHandler) {
    t.Field("nativeColor", &HeroPortalColorHandler::nativeColor);
    t.Field("activeColor", &HeroPortalColorHandler::activeColor);
    t.Field("material", &HeroPortalColorHandler::material);
    t.Method("OnShoot", &HeroPortalColorHandler::OnShoot);
}

void HeroPortalColorHandler::OnCreate() {
    engine::Tweens::ColorTo(*material, nativeColor, 0.3f);
}

void HeroPortalColorHandler::OnShoot(float time) {
    engine::Tweens::ColorTo(*material, nativeColor, 0.3f);
    StartRoutine(BackToActive(time));
}

engine::Routine HeroPortalColorHandler::BackToActive(float time) {
    // The wait counts from the shot, so a time of 2 holds the native colour for about 1.7 seconds
    // after the 0.3 second fade.
    co_await engine::WaitForSecondsRealtime(time);
    engine::Tweens::ColorTo(*material, activeColor, 0.5f);
}
