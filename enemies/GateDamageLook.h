// Shows how worn the gate is: its renderer switches to a more broken mesh each time the gate's
// health falls below one of the authored fractions of its full health, and back to the mesh it
// was authored with when the gate is mended (the second chance). Only the look changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace My::Characters::Enemy {

class GateHealth;

struct GateDamageStage {
    float below = 0; // fraction of the full health
    std::shared_ptr<engine::Mesh> mesh;
};

class GateDamageLook : public engine::Component {
public:
    // The gate whose health counts (followed to the one that takes the damage); left out, the
    // one on this entity or above it.
    engine::Ref<GateHealth> gate;
    // Left out: the renderer on this entity.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // In order of falling health; the last one the health is below is shown.
    std::vector<GateDamageStage> stages;

    // -1 while the gate is above every stage, else the index of the stage shown.
    int shownStage() const { return shown_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::shared_ptr<engine::Mesh> intact_;
    int shown_ = -1;
};

} // namespace My::Characters::Enemy
