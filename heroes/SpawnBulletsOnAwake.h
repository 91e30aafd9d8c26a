// Fills a bullet pool with bullets under its own entity before the first frame and takes its
// own bullets out of the pool's queue when it goes away (the bullets go with the level).
#pragma once

#include "engine/core/Component.h"
#include "heroes/BulletPooing_SO.h"

#include <cstdint>

namespace My::Core::Pooling {

class SpawnBulletsOnAwake : public engine::Component {
public:
    engine::Ref<Scriptables::Pooling::BulletPooing_SO> bulletPooling_SO;
    int32_t quantity = 30;

protected:
    void OnBeforeFirstFrame() override;
    void OnDisable() override;
};

} // namespace My::Core::Pooling
