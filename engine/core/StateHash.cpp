/*
 * Folds the world's state into one 64-bit number by chaining each value through a mixer, so the
 * order of the values matters as well as the values. The clock and random generator go in first,
 * then both scenes, then the systems. Within a scene, an entity that is not active adds only a 0
 * marker, while an active one adds 1, its position and its enabled components.
 */
#include "engine/core/StateHash.h"

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine {

namespace {
uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Cosmetic entities are left out altogether, so adding or removing an effect leaves the digest
// as it was.
void HashScene(const Scene& scene, StateHasher& h) {
    uint64_t counted = 0;
    // An empty slot is counted here and adds 0 below, just as a destroyed or inactive entity does.
    for (const auto& e : scene.entities())
        if (!e || !e->IsCosmetic()) ++counted;
    h.AddU64(counted);
    for (const auto& e : scene.entities()) {
        if (e && e->IsCosmetic()) continue;
        if (!e || e->destroyed() || !e->activeInHierarchy()) {
            h.AddU64(0);
            continue;
        }
        h.AddU64(1);
        h.AddVec3(e->transform().position());
        for (const auto& c : e->components())
            if (c && c->isActiveAndEnabled()) c->HashState(h);
    }
}
} // namespace

void StateHasher::AddU64(uint64_t value) {
    // Mix turns 0 into 0, so the added constant keeps a zero value from entering the state as
    // plain zero.
    state_ = Mix(state_ ^ Mix(value + 0x9E3779B97F4A7C15ull));
}

void StateHasher::AddFloat(double value, double quantum) {
    if (!std::isfinite(value)) {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // NaN has many bit patterns; one fixed pattern stands for them all.
        AddU64(std::isnan(value) ? 0x7FF8000000000000ull : bits);
        return;
    }
    // With a quantum of 0.001, 1.2344 becomes 1234 steps and 1.2346 becomes 1235.
    const double steps = std::round(value / quantum);
    // Beyond what an int64 holds the value is far outside the arena anyway.
    constexpr double kLimit = 9.0e18;
    // Clamped first, because casting a double outside the int64 range is undefined.
    AddI64(steps >= kLimit    ? std::numeric_limits<int64_t>::max()
           : steps <= -kLimit ? std::numeric_limits<int64_t>::min()
                              : static_cast<int64_t>(steps));
}

void StateHasher::AddVec3(const Vec3& value, float quantum) {
    AddFloat(value.x, quantum);
    AddFloat(value.y, quantum);
    AddFloat(value.z, quantum);
}

void StateHasher::AddString(std::string_view text) {
    uint64_t fnv = 0xCBF29CE484222325ull;
    for (unsigned char ch : text)
        fnv = (fnv ^ ch) * 0x100000001B3ull;
    AddU64(text.size());
    AddU64(fnv);
}

uint64_t HashWorldState(World& world) {
    StateHasher h;
    const TimeState& t = world.time();
    h.AddU64(t.frameCount);
    h.AddFloat(t.time, 1e-6);
    h.AddFloat(t.unscaledTime, 1e-6);
    for (uint32_t word : world.random().state())
        h.AddU64(word);
    HashScene(world.activeScene(), h);
    HashScene(world.persistentScene(), h);
    world.HashSystems(h);
    return h.value();
}

std::string FormatStateHash(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace engine
