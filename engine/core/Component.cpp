/*
 * Passes a component's calls on to its entity and world: the world switches it on and off, and the
 * world's scheduler runs its routines, tied to it through routines_. They go through entity_,
 * which is null until the component is attached, so a constructor must not use them.
 */
#include "engine/core/Component.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return entity_->transform();
}
World& Component::world() const {
    return entity_->world();
}
const std::string& Component::entityName() const {
    return entity_->name();
}

void Component::SetEnabled(bool value) {
    if (destroyed_) return;
    entity_->world().SetComponentEnabled(*this, value);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Tests the entity and not enabled_, so a disabled component on an active entity can still
    // start a routine.
    if (destroyed_ || !entity_->activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because the entity '" + entity_->name() +
                     "' is inactive");
        return {};
    }
    return world().routines().Start(std::move(routine), &routines_);
}

void Component::StopRoutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    world().routines().StopAll(routines_);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return entity_->world().routines().IsRunning(handle);
}

} // namespace engine
