// A shared asset: created by the AssetDatabase from a JSON file (its name is the file stem),
// shared by every scene and level, alive as long as the world.
#pragma once

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object {
public:
    // Runs once, after every asset of the load has its fields.
    virtual void OnLoaded() {}
};

} // namespace engine
