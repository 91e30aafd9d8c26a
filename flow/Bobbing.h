// Floats its entity up and down on water: a sine of `amplitude` metres with a `period` in
// seconds, around the height it was made at. `waveLength` (metres, 0: none) shifts the phase by
// the entity's place along x and z, so a field of tiles reads as a moving surface. Looks only:
// it moves nothing with a body and runs on game time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Bobbing : public engine::Component {
public:
    float amplitude = 0.1f;
    float period = 2.0f;
    float phase = 0.0f; // fraction of a period
    float waveLength = 0.0f;

    // The height offset at game time `t` for an entity resting at `at`.
    float OffsetAt(double t, const engine::Vec3& at) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Vec3 rest_{0, 0, 0};
};
