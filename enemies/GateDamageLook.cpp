/*
 * Each frame turns the counting gate's health into a fraction of its full health, picks a damage
 * stage from it and swaps the mesh only when the stage changes. OnCreate fills in the references
 * left out and stores the authored mesh; this must precede any swap, as it is the mesh a mended
 * gate gets back.
 */
#include "enemies/GateDamageLook.h"

#include "enemies/GateHealth.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using My::Characters::Enemy::GateDamageLook;
using My::Characters::Enemy::GateDamageStage;

HG_RECORD(My::Characters::Enemy::GateDamageStage) {
    t.Field("below", &GateDamageStage::below);
    t.Field("mesh", &GateDamageStage::mesh);
}

HG_COMPONENT(My::Characters::Enemy::GateDamageLook) {
    t.Field("gate", &GateDamageLook::gate);
    t.Field("meshRenderer", &GateDamageLook::meshRenderer);
    t.Field("stages", &GateDamageLook::stages);
}

namespace My::Characters::Enemy {

void GateDamageLook::OnCreate() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!gate) gate = entity().GetComponentInParent<GateHealth>();
    if (engine::MeshRenderer* r = meshRenderer.Get()) intact_ = r->mesh();
    if (!gate || !meshRenderer)
        engine::Log::Error("GateDamageLook on '" + entityName() + "' has no " +
                           (gate ? "mesh renderer" : "gate") + " to show the damage of");
}

void GateDamageLook::OnUpdate() {
    GateHealth* counting = gate ? gate->CountingGate() : nullptr;
    engine::MeshRenderer* renderer = meshRenderer.Get();
    if (!counting || !renderer) return;
    const float full = counting->_health;
    const float left = full > 0 ? counting->health() / full : 0.0f;
    int stage = -1;
    // The search runs to the end, so a later match wins. With limits 0.7 and 0.4 and 30 of 100
    // health left, both match and stage 1 is shown; at exactly 0.4 it is still stage 0.
    for (size_t i = 0; i < stages.size(); ++i)
        if (left < stages[i].below) stage = static_cast<int>(i);
    if (stage == shown_) return;
    shown_ = stage;
    renderer->SetMesh(stage < 0 ? intact_ : stages[static_cast<size_t>(stage)].mesh);
}

} // namespace My::Characters::Enemy
