// A point at the gate that enemies walk to and shoot at. It registers itself in its holder when
// created; disabling any one target empties the whole registry.
#pragma once

#include "enemies/EnemyTargetsContainer_SO.h"
#include "enemies/IHealthBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace My::Characters::Enemy {

class EnemyTarget : public engine::Component {
    HG_REFLECTED(EnemyTarget);

public:
    engine::Ref<Scriptables::Container::EnemyTargetsContainer_SO> targetsHolder;

    // The health on the same entity, found when created.
    IHealthBase* health() const { return health_.Get(); }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    engine::Ref<IHealthBase> health_;
};

} // namespace My::Characters::Enemy
