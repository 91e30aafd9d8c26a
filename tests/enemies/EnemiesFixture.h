// A headless world for the enemies: an in-memory preference store, the game's channels and the
// enemy assets (containers, pools, enemy and bullet templates), and a small arena: a baked
// ground, a gate that counts its own damage with a target on it, a level front, a pool spawner
// and two spawn points at the far end.
#pragma once

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyPooling_SO.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "heroes/BulletPooing_SO.h"
#include "tests/support/HeadlessWorld.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace enemies_test {

using My::Characters::Enemy::Enemy;
using My::Scriptables::Container::ActiveEnemiesContainer_SO;
using My::Scriptables::Pooling::BulletPooing_SO;
using My::Scriptables::Pooling::EnemyPooling_SO;

// Real seconds per frame in these tests: 50 frames a second, one fixed step each.
inline constexpr float kFrame = 0.02f;

// The arena; `extra` is appended to its children (start it with a comma), `gateFields` to the
// gate's health.
std::string ArenaJson(const std::string& extra = "", const std::string& gateFields = "",
                      float gateHealth = 100);
// The Grunt template's JSON with `change` applied, for variants.
std::string GruntVariant(const std::string& name,
                         const std::function<void(nlohmann::json&)>& change);
// A wave display with its bar (maximum 1000) and text.
std::string WaveDisplayJson();
// A window set whose windows switch at once, for the gate's second chance.
std::string WindowsJson();

// Every enemy asset (containers, pools, enemy and bullet templates) in one batch; the channels
// must be loaded already.
void LoadEnemyAssetsInto(engine::AssetDatabase& db);

class EnemiesTest : public testing_support::HeadlessTest {
protected:
    EnemiesTest();

    // The channels folder and every enemy asset, in one go.
    void LoadEnemyAssets();
    template <class T>
    T& Asset(const std::string& name) {
        return world().assets().Get<T>(name);
    }
    EnemyPooling_SO& Grunts() { return Asset<EnemyPooling_SO>("EnemyGrunts"); }
    BulletPooing_SO& Bullets() { return Asset<BulletPooing_SO>("EnemyBullets"); }
    ActiveEnemiesContainer_SO& Field() { return Asset<ActiveEnemiesContainer_SO>("ActiveEnemies"); }

    // Loads the assets, the windows and the wave display if asked, then the arena; steps one
    // frame so that the spawners have filled their pools.
    engine::Entity& SpawnArena(const std::string& extra = "", const std::string& gateFields = "",
                               float gateHealth = 100, bool withUi = true);
    engine::Entity& Find(const std::string& name);
    template <class T>
    T& Get(const std::string& entityName) {
        T* t = Find(entityName).GetComponent<T>();
        if (!t) throw std::runtime_error(entityName + " has no such component");
        return *t;
    }

    // Steps frames of `frame` seconds until `done` holds (checked after each) or `seconds` pass.
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        return HeadlessTest::StepUntil(done, seconds, frame);
    }
    void Run(double seconds) { StepSeconds(seconds, frame); }

    // Lines logged as errors (the guarded dispatcher reports failed handlers this way).
    std::vector<std::string> Errors() const;

    engine::Ref<engine::Entity> arena;
    float frame = kFrame;
};

} // namespace enemies_test
