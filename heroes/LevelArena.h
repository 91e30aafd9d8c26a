// Where a level's fight happens: the walkable ground in front of the gate. The gate line is the
// gate's front face, seen along the gun's facing; a hero counts as in the arena once it is past
// that line and over the ground. Read once from a level's entities after it has loaded.
#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Entity;
}

struct LevelArena {
    engine::Vec3 gateFront{0, 0, 0}; // a point on the gate line
    engine::Vec3 forward{0, 0, 1};   // from the gate into the arena (the gun's facing)
    engine::Vec3 groundMin{0, 0, 0}; // the walkable ground's world bounds
    engine::Vec3 groundMax{0, 0, 0};
    bool valid = false; // false when the level has no gate, gun or ground

    // Reads the arena of the level under `levelRoot`.
    static LevelArena Of(const engine::Entity& levelRoot);

    // Past the gate line and over the ground.
    bool InArena(const engine::Vec3& p) const;
    std::string Describe() const;
};

std::string Describe(const engine::Vec3& p);
