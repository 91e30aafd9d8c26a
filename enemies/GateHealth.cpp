/*
 * Passes damage along a chain of gates to the one that points at itself, and takes it off that
 * gate's health and slider. When the health runs out, the shared losing window is called with that
 * gate's level manager. The window's OnFakeLoose event leads back to SetDefault, which restores
 * each subscribed gate to full health.
 */
#include "enemies/GateHealth.h"

#include "engine/core/Log.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "flow/CostomLevelManager.h"
#include "framework/GeneralExtentions.h"
#include "ui/windows/LosingWindow.h"

using My::Characters::Enemy::GateHealth;

HG_COMPONENT(My::Characters::Enemy::GateHealth) {
    t.Field("gateHealth", &GateHealth::gateHealth);
    t.Field("slider", &GateHealth::slider);
    t.Field("health", &GateHealth::health_);
    t.Field("_health", &GateHealth::_health);
    t.Field("isAlive", &GateHealth::isAlive_);
    t.Field("levelManager", &GateHealth::levelManager);
    t.Field("OnHit", &GateHealth::OnHit);
    t.Method("SetDefault", &GateHealth::SetDefault);
    t.Method("Shake", &GateHealth::ShakeRef);
}

namespace My::Characters::Enemy {

engine::Static<engine::Ref<::UI::LosingWindow>> GateHealth::losingWindow;

namespace {
constexpr float kShakeSeconds = 0.25f;
constexpr float kShakeStrength = 0.1f;
constexpr int kShakeVibrato = 1;
constexpr float kShakeRandomness = 1.0f;

GateHealth& Next(GateHealth& gate) {
    if (!gate.gateHealth)
        throw engine::NullReferenceError("The gate " + gate.entityName() +
                                         " passes its damage to a missing GateHealth");
    return *gate.gateHealth;
}
} // namespace

void GateHealth::OnCreate() {
    health_ = _health;
    GeneralExtentions::SetIfNull(
        *this, slider,
        engine::Ref<engine::Slider>(entity().GetComponentInChildren<engine::Slider>(true)));
    ::UI::LosingWindow::OnFakeLoose.Add<&GateHealth::SetDefault>(this);
    // The window is static and shared by the gates, so the search is made only while it is unset.
    if (!losingWindow) losingWindow = world().FindObjectOfType<::UI::LosingWindow>();
}

// Depends on OnCreate having copied the full health into health_, since the slider's range and
// value are both read from it.
void GateHealth::OnEnable() {
    if (engine::Slider* s = slider.Get()) {
        s->SetMaxValue(health_);
        s->SetValue(health_);
    }
}

void GateHealth::OnDestroy() {
    ::UI::LosingWindow::OnFakeLoose.Remove<&GateHealth::SetDefault>(this);
}

GateHealth* GateHealth::CountingGate() {
    // Two walkers, one twice as fast: they meet only if the chain loops. No allocation, since
    // every bullet contact walks it.
    GateHealth* slow = this;
    GateHealth* fast = this;
    while (true) {
        if (fast->gateHealth.Get() == fast) return fast;
        fast = &Next(*fast);
        // The end is checked after each single step. In a chain where A points to B and B to
        // itself, fast would otherwise step onto B twice, slow would join it there, and a valid
        // end would look like a loop.
        if (fast->gateHealth.Get() == fast) return fast;
        fast = &Next(*fast);
        slow = &Next(*slow);
        if (slow == fast) break;
    }
    // The first gate met twice is where the loop closes.
    slow = this;
    // Example: A leads to B, B to C and C back to B. The walkers first meet at C; restarting slow
    // from A and moving both one step at a time brings them together at B, where the loop closes.
    while (slow != fast) {
        slow = &Next(*slow);
        fast = &Next(*fast);
    }
    engine::Log::Error("The gate chain from " + entityName() + " loops back to " +
                       slow->entityName() + " and reaches no gate that takes its own damage");
    return nullptr;
}

void GateHealth::TakeDamage(float damage) {
    // The second chance holds the field: shots still in flight do not wear the mended gate down.
    if (UI::LosingWindow::FakeLost) return;
    GateHealth* gate = CountingGate();
    if (!gate) return;
    gate->health_ -= damage;
    // The slider moved is that of the gate taking the damage, not of the gate that was hit.
    if (engine::Slider* s = gate->slider.Get()) s->SetValue(s->value() - damage);
    if (gate->health_ <= 0) {
        gate->isAlive_ = false;
        losingWindow->Loose(gate->levelManager);
    } else {
        gate->isAlive_ = true;
    }
}

void GateHealth::SetDefault() {
    isAlive_ = true;
    health_ = _health;
    if (engine::Slider* s = slider.Get()) {
        s->SetMaxValue(health_);
        s->SetValue(health_);
    }
}

void GateHealth::Shake(engine::Entity& obj) {
    // A zero gatePos means no rest position has been taken yet. Later shakes first put the object
    // back at the stored position, so a shake begun during another does not adopt a displaced spot
    // as its start.
    if (gatePos == engine::Vec3(0, 0, 0)) gatePos = obj.transform().position();
    obj.transform().SetPosition(gatePos);
    engine::Tweens::ShakePosition(obj.transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                  kShakeRandomness, true);
}

} // namespace My::Characters::Enemy
