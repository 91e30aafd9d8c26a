// The gate's health. Parts of a gate pass their damage along `gateHealth` to the gate that
// counts (the one that refers to itself). At 0 or below the losing window opens its second
// chance, which restores every gate to full health.
#pragma once

#include "enemies/IHealthBase.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/StateHash.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"

class CostomLevelManager;

namespace engine {
class Slider;
}

namespace UI {
class LosingWindow;
}

namespace My::Characters::Enemy {

class GateHealth : public engine::Component, public IHealthBase {
    HG_REFLECTED(GateHealth);

public:
    // Shared by all gates; the first one in the scene unless one is known.
    static engine::Static<engine::Ref<::UI::LosingWindow>> losingWindow;

    engine::Ref<GateHealth> gateHealth;
    engine::Ref<engine::Slider> slider;
    float _health = 100.0f;
    engine::Ref<CostomLevelManager> levelManager;
    // Raised by an enemy bullet after it damaged this gate.
    engine::AuthoredEvent OnHit;
    engine::Vec3 gatePos{0, 0, 0};

    float health() const override { return health_; }
    bool isAlive() const override { return isAlive_; }
    void TakeDamage(float damage) override;
    void HashState(engine::StateHasher& hasher) const override {
        hasher.AddFloat(health_);
        hasher.AddBool(isAlive_);
    }
    void SetDefault();
    // Shakes a part of the gate, always from the first position it was shaken at.
    void Shake(engine::Entity& obj);

    // The gate that takes this one's damage; null when the chain loops (logged).
    GateHealth* CountingGate();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShakeRef(engine::Ref<engine::Entity> obj) { Shake(*obj); }

    float health_ = 100.0f;
    bool isAlive_ = false;
};

} // namespace My::Characters::Enemy
