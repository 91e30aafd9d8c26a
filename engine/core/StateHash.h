// StateHasher: a running 64-bit digest of the simulation, for telling whether two runs went the
// same way. Floats are quantised before they are mixed in, so -0 and 0 read alike and a digest
// does not hang on bits below what the game can tell apart.
//
// HashWorldState walks the world in a fixed order: the clock, the random generator, every entity
// of the active and the persistent scene in scene order (active flag and quantised position of
// the live ones), each live component's own part (Component::HashState), then each system's
// (WorldSystem::HashState), in creation order. Cosmetic entities (Entity::IsCosmetic) and their
// components are not part of it.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class World;

class StateHasher {
public:
    // Positions are kept to the millimetre.
    static constexpr float kPositionQuantum = 1e-3f;

    void AddU64(uint64_t value);
    void AddI64(int64_t value) { AddU64(static_cast<uint64_t>(value)); }
    void AddBool(bool value) { AddU64(value ? 1u : 0u); }
    // Rounded to a multiple of `quantum`; NaN and the infinities hash as themselves.
    void AddFloat(double value, double quantum = 1e-4);
    void AddVec3(const Vec3& value, float quantum = kPositionQuantum);
    void AddString(std::string_view text);

    uint64_t value() const { return state_; }

private:
    uint64_t state_ = 0x6A09E667F3BCC909ull;
};

uint64_t HashWorldState(World& world);

// 16 lower-case hex digits.
std::string FormatStateHash(uint64_t hash);

} // namespace engine
