/*
 * Grows the world's tween pool when the component is created; zero or fewer records changes
 * nothing.
 */
#include "engine/tween/TweenPool.h"

#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"

HG_COMPONENT(engine::TweenPool) {
    t.Field("records", &engine::TweenPool::records);
}

namespace engine {

void TweenPool::OnCreate() {
    if (records > 0) TweenSystem::Of(world()).Reserve(static_cast<size_t>(records));
}

} // namespace engine
