/*
 * Ties a batch of pooled bullets to this component's life, passing its own entity both times to
 * mark which bullets are meant.
 */
#include "heroes/SpawnBulletsOnAwake.h"

#include "engine/core/TypeRegistry.h"

using My::Core::Pooling::SpawnBulletsOnAwake;

HG_COMPONENT(My::Core::Pooling::SpawnBulletsOnAwake) {
    t.Field("bulletPooling_SO", &SpawnBulletsOnAwake::bulletPooling_SO);
    t.Field("quantity", &SpawnBulletsOnAwake::quantity);
}

namespace My::Core::Pooling {

void SpawnBulletsOnAwake::OnBeforeFirstFrame() {
    bulletPooling_SO->Spawn(quantity, &entity());
}

void SpawnBulletsOnAwake::OnDisable() {
    // Bullets that other spawners put in the same pool stay queued.
    bulletPooling_SO->Clear(entity());
}

} // namespace My::Core::Pooling
