// BlobShadow: a soft round shadow on the ground under its entity, so a character reads as
// standing (or flying) over the ground. Drawn only where an environment gives shadows a colour;
// it shrinks a little and fades as the entity rises above the environment's ground.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
public:
    float radius = 0.5f; // on the ground, metres

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
