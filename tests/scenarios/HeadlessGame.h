// The game as the headless program boots it, for the scenario tests and benchmarks that measure
// what the program itself does (no log capture, no recording kits): an in-memory store, the
// program's kits without an ad network, its boot steps. Also the stress level of
// bench/data/stress_level (one wave of 1,200 enemies at a gate that does not fall) laid over a
// copy of the game's assets, as the program's --assets folder would be, and a level's pools
// filled for what its waves take.
#pragma once

#include "app/AutoplayRunner.h"
#include "app/GameBoot.h"
#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemyWaveCondition_Quantity_Random.h"
#include "enemies/SpawnEnemiesOnAwake.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/SdkBackends.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace headless_game {

using testing_support::ScratchFolder;

// Booted and through its boot frames; throws when the assets or the boot scene cannot be had.
struct Game {
    ScratchFolder data{"game-data"};
    std::unique_ptr<engine::World> world;

    // Runs once the store and the kits are in, before the assets load (stored numbers to start
    // from).
    using Prepare = std::function<void(engine::World&)>;

    explicit Game(const std::string& assets, const Prepare& prepare = {}) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error, false);
        world = std::make_unique<engine::World>(engine::WorldOptions{1});
        engine::Prefs::Install(*world, engine::Prefs::InMemory());
        engine::sdk::StandardSdkOptions sdk;
        sdk.dataFolder = data.path().string();
        sdk.ads = engine::sdk::AdConnectorKind::None;
        engine::sdk::SdkBackends::InstallStandard(*world, sdk);
        if (prepare) prepare(*world);
        if (!app::LoadGame(*world, assets) || !app::LoadBootScene(*world))
            throw std::runtime_error("the game in " + assets + " cannot be booted");
        for (int i = 0; i < app::kBootFrames; ++i)
            world->Frame(1.0f / 60.0f);
    }
    // The enemies on the field.
    My::Scriptables::Container::ActiveEnemiesContainer_SO& enemies() {
        return world->assets().Get<My::Scriptables::Container::ActiveEnemiesContainer_SO>(
            "ActiveEnemies");
    }
};

// The game's assets with the stress level's files laid over them (its level list names only the
// stress level).
class StressAssets {
public:
    StressAssets() {
        namespace fs = std::filesystem;
        const fs::path assets(HEROGATE_ASSETS_DIR);
        fs::copy(assets, folder_.path(), fs::copy_options::recursive);
        fs::copy(assets.parent_path() / "bench" / "data" / "stress_level", folder_.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    std::string path() const { return folder_.path().string(); }

private:
    ScratchFolder folder_{"stress-assets"};
};

// Fills each enemy pool of the loaded level with as many enemies as its waves take from it (and
// the one a pool keeps back before it grows), so the frames that follow are a running crowd's
// rather than pools growing five enemies at a time.
inline void FillPoolsForTheWaves(engine::World& world) {
    using My::Core::Pooling::SpawnEnemiesOnAwake;
    using My::Gameplay::Waves::EnemyWaveCondition_Quantity_Random;
    using My::Scriptables::Pooling::EnemyPooling_SO;
    std::map<const EnemyPooling_SO*, size_t> wanted;
    std::vector<EnemyWaveCondition_Quantity_Random*> waves;
    world.activeScene().FindObjectsOfType(waves, true);
    for (const auto* wave : waves)
        for (const auto& entry : wave->settings)
            for (const auto& pool : entry.enemyPoolings)
                if (pool) wanted[pool.Get()] += static_cast<size_t>(entry.quantity);
    std::vector<SpawnEnemiesOnAwake*> spawners;
    world.activeScene().FindObjectsOfType(spawners);
    for (SpawnEnemiesOnAwake* spawner : spawners) {
        EnemyPooling_SO& pool = *spawner->enemyPooling_SO;
        const size_t want = wanted[&pool] + 2; // a pool down to one grows
        if (want > pool.idleCount())
            pool.Spawn(static_cast<int32_t>(want - pool.idleCount()), &spawner->entity());
    }
}

} // namespace headless_game
