// What an enemy shows while it dies: its body hides and the effect plays, and back again.
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

namespace My::Characters::Enemy {

struct DieEffect {
    engine::Ref<engine::Entity> mesh;
    engine::Ref<engine::Entity> effect;

    void DoEffect() {
        mesh->SetActive(false);
        effect->SetActive(true);
    }
    void UnDoEffect() {
        mesh->SetActive(true);
        effect->SetActive(false);
    }
};

} // namespace My::Characters::Enemy
