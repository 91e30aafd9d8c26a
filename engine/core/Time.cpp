/*
 * Static accessors that look up the current world on each call and use its TimeState, so nothing
 * is cached here.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::deltaTime() {
    return World::Current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::Current().time().unscaledDeltaTime;
}
float Time::time() {
    // Narrowed to float, so fine steps are lost as the clock grows.
    return static_cast<float>(World::Current().time().time);
}
float Time::unscaledTime() {
    return static_cast<float>(World::Current().time().unscaledTime);
}
float Time::fixedDeltaTime() {
    return World::Current().time().fixedDeltaTime;
}
float Time::timeScale() {
    return World::Current().time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A scale of -0.5 is stored as 0.
    World::Current().time().timeScale = scale < 0 ? 0 : scale;
}
uint64_t Time::frameCount() {
    return World::Current().time().frameCount;
}

} // namespace engine
