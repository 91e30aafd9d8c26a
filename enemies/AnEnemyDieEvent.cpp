#include "enemies/AnEnemyDieEvent.h"

#include "engine/core/StaticReset.h"
#include "engine/core/TypeRegistry.h"

HG_ASSET(My::Scriptables::Event::AnEnemyDieEvent) {}

namespace My::Scriptables::Event {

engine::Ref<AnEnemyDieEvent> AnEnemyDieEvent::instance;
HG_STATIC_RESET([] { AnEnemyDieEvent::instance.Reset(); });

void AnEnemyDieEvent::OnLoaded() {
    instance = this;
}

} // namespace My::Scriptables::Event
