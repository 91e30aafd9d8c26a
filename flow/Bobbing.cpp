/*
 * Moves an entity up and down on a sine around the local position captured at creation. Each
 * update starts again from that rest point, so offsets never add up over time.
 */
#include "flow/Bobbing.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <cmath>
#include <numbers>

HG_COMPONENT(Bobbing) {
    t.Field("amplitude", &Bobbing::amplitude);
    t.Field("period", &Bobbing::period);
    t.Field("phase", &Bobbing::phase);
    t.Field("waveLength", &Bobbing::waveLength);
}

float Bobbing::OffsetAt(double t, const engine::Vec3& at) const {
    if (period <= 0) return 0;
    // Counted in whole periods: with period 2 and phase 0.25, t = 0.5 gives 0.25 + 0.25 = 0.5
    // cycles.
    double cycles = t / period + phase;
    if (waveLength > 0) cycles += (at.x + at.z) / waveLength;
    return amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * cycles));
}

void Bobbing::OnCreate() {
    rest_ = transform().localPosition();
}

void Bobbing::OnUpdate() {
    engine::Vec3 p = rest_;
    p.y += OffsetAt(world().time().time, transform().position());
    transform().SetLocalPosition(p);
}
