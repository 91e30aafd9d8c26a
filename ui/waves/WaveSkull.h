// Publishes an authored transform of the wave display game-wide.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"

namespace My::UI {

class WaveSkull : public engine::Component {
public:
    static engine::Static<engine::Ref<engine::Entity>> instance;

    engine::Ref<engine::Entity> waveSkull;

protected:
    void OnCreate() override;
};

} // namespace My::UI
