/*
 * Looks up the health on its own entity before joining the shared registry, so a target read from
 * that list has already had its lookup.
 */
#include "enemies/EnemyTarget.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

using My::Characters::Enemy::EnemyTarget;

HG_COMPONENT(My::Characters::Enemy::EnemyTarget) {
    t.Field("targetsHolder", &EnemyTarget::targetsHolder);
}

namespace My::Characters::Enemy {

void EnemyTarget::OnCreate() {
    health_ = GetComponent<IHealthBase>();
    targetsHolder->Add(*this);
}

void EnemyTarget::OnDisable() {
    targetsHolder->Clear();
}

} // namespace My::Characters::Enemy
