// The stored numbers' part of the state digest: each of the game's keys, present or not, with
// its value. Installed by the runners once the assets are loaded.
#pragma once

#include "engine/core/World.h"

#include <string>
#include <vector>

namespace app {

class StoredPrefsHash : public engine::WorldSystem {
public:
    explicit StoredPrefsHash(std::vector<std::string> keys) : keys_(std::move(keys)) {}
    // Installs one on `world` over the game's keys.
    static void Install(engine::World& world);

    void HashState(engine::StateHasher& hasher) const override;

private:
    std::vector<std::string> keys_;
};

} // namespace app
