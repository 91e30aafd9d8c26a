/*
 * Registers the die channel as an asset without authored fields and makes each one that loads the
 * current `instance`.
 */
#include "enemies/AnEnemyDieEvent.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"

HG_ASSET(My::Scriptables::Event::AnEnemyDieEvent) {}

namespace My::Scriptables::Event {

engine::Static<engine::Ref<AnEnemyDieEvent>> AnEnemyDieEvent::instance;

void AnEnemyDieEvent::OnLoaded() {
    instance = this;
}

} // namespace My::Scriptables::Event
