/*
 * Copies the camera's rotation rather than aiming at its position; MainCamera::instance must be
 * set before a bar is enabled.
 */
#include "enemies/HealthBarLookAtPlayer.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "flow/MainCamera.h"

HG_COMPONENT(My::Characters::Enemy::HealthBarLookAtPlayer) {}

namespace My::Characters::Enemy {

void HealthBarLookAtPlayer::OnEnable() {
    transform().SetRotation(MainCamera::instance->transform().rotation());
}

} // namespace My::Characters::Enemy
