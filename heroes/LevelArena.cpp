/*
 * Measures a level's fighting ground once and then answers point queries against the stored
 * result. Of searches the level for a gun, gates and navigation sources, takes the gun's facing as
 * the axis, finds the gate face farthest along it and wraps the walkable boxes in world-aligned
 * bounds. InArena reads only those values, so a gate or ground that moves later is not noticed.
 */
#include "heroes/LevelArena.h"

#include "enemies/GateHealth.h"
#include "engine/core/Entity.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "heroes/SimpleShootBehaviour.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {
// Heroes that fall off the ground drop below its top; this much below still counts as on it.
constexpr float kBelowGround = 0.5f;

void Grow(engine::Vec3& lo, engine::Vec3& hi, const engine::Vec3& p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
}
} // namespace

LevelArena LevelArena::Of(const engine::Entity& levelRoot) {
    using My::Characters::Enemy::GateHealth;
    using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
    LevelArena a;
    const auto* gun = levelRoot.GetComponentInChildren<SimpleShootBehaviour>();
    std::vector<GateHealth*> gates;
    levelRoot.GetComponentsInChildren<GateHealth>(gates);
    std::vector<engine::NavMeshSource*> sources;
    levelRoot.GetComponentsInChildren<engine::NavMeshSource>(sources);
    if (!gun || gates.empty()) return a;

    a.forward = gun->transform().forward();
    // Flattened so that height plays no part in the gate line test. A gun facing straight up or
    // down leaves nothing to normalise, and the arena stays invalid.
    a.forward.y = 0;
    if (glm::length(a.forward) < 1e-4f) return a;
    a.forward = glm::normalize(a.forward);
    // The gate line runs along the front of the foremost gate collider.
    float front = -std::numeric_limits<float>::infinity();
    for (const GateHealth* g : gates) {
        const auto* box = g->entity().GetComponent<engine::BoxCollider>();
        const engine::Vec3 half =
            box ? box->size() * g->transform().lossyScale() * 0.5f : engine::Vec3(0);
        // Projects the half size onto forward: forward (0.6, 0, 0.8) with half (2, 1, 0.5) gives
        // 1.2 + 0.4 = 1.6. A gate without a box collider has depth 0.
        const float depth = std::abs(a.forward.x) * half.x + std::abs(a.forward.z) * half.z;
        const float at = glm::dot(g->transform().position(), a.forward) + depth;
        if (at > front) {
            front = at;
            a.gateFront = g->transform().position() + a.forward * depth;
        }
    }

    // The bounds start inside out, so the first corner sets both of them.
    a.groundMin = engine::Vec3(std::numeric_limits<float>::infinity());
    a.groundMax = -a.groundMin;
    bool ground = false;
    for (const engine::NavMeshSource* s : sources) {
        if (!s->walkable || s->shape != engine::NavMeshSourceShape::Box) continue;
        const engine::Transform& t = s->transform();
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner pick the signs: 5 gives +x, -y, +z. All eight are needed
            // because a rotated box can have its extreme at any corner.
            const engine::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                    (corner & 4) ? 0.5f : -0.5f);
            Grow(a.groundMin, a.groundMax, t.TransformPoint(s->center + s->size * sign));
        }
        ground = true;
    }
    a.valid = ground;
    return a;
}

bool LevelArena::InArena(const engine::Vec3& p) const {
    if (!valid) return false;
    // The height limit hangs on the highest ground top: with that at 0, y -0.4 passes and -0.6
    // fails.
    return glm::dot(p - gateFront, forward) > 0 && p.x >= groundMin.x && p.x <= groundMax.x &&
           p.z >= groundMin.z && p.z <= groundMax.z && p.y >= groundMax.y - kBelowGround;
}

std::string LevelArena::Describe() const {
    char text[160];
    std::snprintf(text, sizeof text, "(gate line through %s facing %s, ground %s to %s)",
                  ::Describe(gateFront).c_str(), ::Describe(forward).c_str(),
                  ::Describe(groundMin).c_str(), ::Describe(groundMax).c_str());
    return text;
}

std::string Describe(const engine::Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}
