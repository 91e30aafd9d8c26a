// A whole level played with the authored gun and heroes: drag and fire, two heroes merge, the
// heroes' bullets alone beat the wave, the level is won and its heroes claimed, and the next
// level's start launches the claimed heroes again before the gun loads its first hero.
#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/EnemyWavesManager.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "flow/Level.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/AllHeroes_SO.h"
#include "heroes/GunClaimActiveHeroes.h"
#include "heroes/SimpleGunRotateBehaviour.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroMerger.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace engine;
using My::Characters::Hero::SingleSuperhero;
using My::Gameplay::Gun::GunClaimActiveHeroes;
using My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour;
using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
using My::Scriptables::Container::ActiveHerosContainer_SO;
using My::Scriptables::Pooling::SuperHeroPooling_SO;

namespace {

namespace fs = std::filesystem;

const char* kWaveDisplay = R"({ "name": "Wave Display",
  "components": [ { "type": "WaveUI", "slider": "#bar", "holder": "#holder", "waveText": "#text" } ],
  "children": [
    { "name": "Holder", "id": "holder", "active": false, "children": [
        { "name": "Bar", "components": [ { "type": "Slider", "id": "bar", "maxValue": 1000 } ] } ] },
    { "name": "Wave Text", "components": [ { "type": "Text", "id": "text" } ] } ] })";

// An arena 30 × 40 with the gate at +z, the gun before it facing the far end where three grunts
// come in from the flanks, one wave of them. A low block across the line the gun fires along when
// turned 10° stops the first hero there; enemies have free bodies now and no longer stop a hero
// for another to run into, and two heroes rolling out alike come to rest too gently to merge.
const char* kLevel = R"({ "name": "Scenario Level", "id": "level",
  "components": [ { "type": "Level" }, { "type": "NavMeshSurface" } ],
  "children": [
    { "name": "Ground", "position": [0, -0.5, 0], "components": [
        { "type": "NavMeshSource", "size": [30, 1, 40] },
        { "type": "BoxCollider", "size": [30, 1, 40] } ] },
    { "name": "Front", "components": [ { "type": "CostomLevelManager", "id": "front", "level": "#level" } ] },
    { "name": "Gate", "id": "gateEntity", "position": [0, 1, 13], "components": [
        { "type": "BoxCollider", "size": [8, 2, 1] },
        { "type": "GateHealth", "id": "gate", "gateHealth": "#gate", "levelManager": "#front",
          "_health": 100000 },
        { "type": "EnemyTarget", "targetsHolder": "@EnemyTargets" } ],
      "children": [ { "name": "Gate Bar", "components": [ { "type": "Slider" } ] } ] },
    { "name": "Enemy Pools", "components": [
        { "type": "SpawnEnemiesOnAwake", "enemyPooling_SO": "@EnemyGrunts" },
        { "type": "SpawnBulletsOnAwake", "bulletPooling_SO": "@EnemyBullets" } ] },
    { "name": "Stopper", "position": [-1.8, 0.5, -1.5], "rotation": [0, 10, 0], "components": [
        { "type": "BoxCollider", "size": [1.6, 1, 0.5] } ] },
    { "name": "Spawn A", "id": "spawnA", "position": [-8, 0, -14],
      "components": [ { "type": "EnemySpawnPoint", "enemyTarget": "#gateEntity" } ] },
    { "name": "Spawn B", "id": "spawnB", "position": [8, 0, -14],
      "components": [ { "type": "EnemySpawnPoint", "enemyTarget": "#gateEntity" } ] },
    { "name": "Spawns", "components": [
        { "type": "EnemySpawnPointSource", "id": "source", "enemyPooling": "@EnemyGrunts",
          "spawnPoints": ["#spawnA", "#spawnB"] } ] },
    { "name": "Waves", "components": [ { "type": "EnemyWavesManager", "id": "manager",
        "costomLevelManager": "#front", "enemyWaves": ["#wave"], "maxEnemies": 3,
        "activeEnemiesContainer": "@ActiveEnemies", "onLoose": "@OnLose" } ],
      "children": [ { "name": "Wave 1", "components": [ {
        "type": "EnemyWaveCondition_Quantity_Random", "id": "wave", "enemiesCount": 3,
        "deleayBetweenSpawns": 1.5, "enemyDieEvent": "@EnemyDieEvent",
        "settings": [ { "quantity": 3, "enemyPoolings": ["@EnemyGrunts"],
                        "spawnPointSource": "#source" } ] } ] } ] },
    { "template": "$Gun", "position": [0, 0, 10], "rotation": [0, 180, 0] } ] })";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Scenario : public testing_support::HeadlessTest {
protected:
    Ref<Entity> level;
    int wins = 0;
    int merges = 0;
    int claimEnds = 0;

    void SetUp() override {
        Prefs::Install(world(), Prefs::InMemory());
        const fs::path assets(HEROGATE_ASSETS_DIR);
        world().assets().LoadFolder((assets / "channels").string());
        world().assets().LoadFolder((assets / "input").string());
        // Pools, containers and templates name each other: one batch.
        std::vector<std::pair<std::string, std::string>> batch;
        for (const char* folder :
             {"containers", "effects", "materials", "models", "pools", "templates"})
            for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
                if (entry.path().extension() == ".json")
                    batch.emplace_back(entry.path().stem().string(), Read(entry.path()));
        batch.emplace_back("ScenarioLevel", kLevel);
        batch.emplace_back("WaveDisplay", kWaveDisplay);
        world().assets().LoadTexts(batch);
        headless.Spawn("WaveDisplay", kWaveDisplay);
        world()
            .assets()
            .Get<My::Scriptables::Managers::SuperHeroMerger>("SuperHeroMerger")
            .OnMerge.listeners.Add([this] { ++merges; });
    }
    void TearDown() override {
        if (HasFailure())
            for (const auto& line : log().Texts(LogLevel::Error))
                ADD_FAILURE() << "logged: " << line;
    }

    void StartLevel() {
        level = headless.Spawn("ScenarioLevel", kLevel);
        level->GetComponent<Level>()->OnLevelCompleted.Add([this] { ++wins; });
        Gun<GunClaimActiveHeroes>().OnClaimEnd.listeners.Add([this] { ++claimEnds; });
        level->GetComponentInChildren<My::Gameplay::Waves::EnemyWavesManager>()->init();
    }
    template <class T>
    T& Gun() {
        return *level->GetComponentInChildren<T>();
    }
    ActiveHerosContainer_SO& Live() {
        return world().assets().Get<ActiveHerosContainer_SO>("ActiveHeroes");
    }
    SuperHeroPooling_SO& Pool(const char* name) {
        return world().assets().Get<SuperHeroPooling_SO>(name);
    }
    InputSystem& input() { return world().System<InputSystem>(); }

    bool UntilReady() {
        return StepUntil([&] { return Gun<SimpleShootBehaviour>().CanShoot; }, 10);
    }
    void Drag(float dx) {
        input().QueueTouch(0, TouchPhase::Began, {540, 1200});
        input().QueueTouch(0, TouchPhase::Moved, {540 + dx, 1200});
        Step();
        input().QueueTouch(0, TouchPhase::Ended, {540 + dx, 1200});
        Step();
    }
    void Fire() {
        input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
        Step();
        input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
        Step();
    }
    // Live heroes by kind, the one loaded on the gun included.
    std::map<std::string, int> LiveKinds() {
        std::map<std::string, int> kinds;
        for (const auto& h : Live().activeHeroes)
            ++kinds[h->heroPooling()->name()];
        return kinds;
    }
};

TEST_F(Scenario, DragFireMergeBeatTheWaveWinClaimAndRelaunchAtTheNextStart) {
    StartLevel();
    ASSERT_TRUE(UntilReady()) << "the first hero is loaded after the claim";
    EXPECT_EQ(claimEnds, 1);

    // Aim a little to the side and fire twice along the same line: the first hero comes to rest
    // against the stopper, the second runs into it and they become one hero of the next kind.
    Drag(50);
    EXPECT_NEAR(Gun<SimpleGunRotateBehaviour>().yRotation(), 10.0f, 1e-4f);
    Fire();
    ASSERT_TRUE(UntilReady());
    Fire();
    ASSERT_TRUE(StepUntil([&] { return merges > 0; }, 6)) << "the two heroes never merged";
    StepSeconds(0.3);
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(LiveKinds()["VeteranHeroes"], 1);

    // Keep the gun busy until the wave is beaten by the heroes' shots.
    auto& enemies = world().assets().Get<My::Scriptables::Container::ActiveEnemiesContainer_SO>(
        "ActiveEnemies");
    int shots = 0;
    const bool won = StepUntil(
        [&] {
            if (Gun<SimpleShootBehaviour>().CanShoot && shots < 3) {
                Fire();
                ++shots;
            }
            return wins > 0;
        },
        60);
    ASSERT_TRUE(won) << enemies.Length() << " enemies left";

    // The player claims the heroes on the field.
    std::map<std::string, int> kinds = LiveKinds();
    ASSERT_FALSE(kinds.empty());
    Live().Claim(nullptr);
    int claimed = 0;
    // Every kind of the shipped chain, the one named as `Groot` kept one short.
    const std::string groot = nlohmann::json::parse(Read(
        fs::path(HEROGATE_ASSETS_DIR) / "containers/heroes/ActiveHeroes.json"))["Groot"]
                                  .get<std::string>()
                                  .substr(1);
    const auto& chain = world().assets().Get<My::Scriptables::AllHeroes_SO>("AllHeroes").allHeroes;
    ASSERT_GE(chain.size(), 5u);
    for (const auto& kind : chain) {
        SuperHeroPooling_SO& pool = *kind;
        int expected = kinds[pool.name()];
        if (pool.name() == groot && expected >= 2) --expected;
        EXPECT_EQ(pool.ClaimedCount(), expected) << pool.name();
        claimed += pool.ClaimedCount();
    }

    // The next level: the old heroes go with their level, the claimed ones come back from the
    // gun, then the gun loads its first hero.
    world().Destroy(*level);
    Step();
    StartLevel();
    Step();
    EXPECT_TRUE(Live().activeHeroes.empty());
    const double start = headless.now();
    const int mergesBefore = merges;
    ASSERT_TRUE(StepUntil([&] { return claimEnds == 2; }, 10));
    EXPECT_NEAR(headless.now() - start, 2.0 + 0.31 * claimed, 0.05 + 0.02 * claimed);
    // Claimed heroes leave along one line and may run into each other: each merge makes two one.
    EXPECT_EQ(static_cast<int>(Live().activeHeroes.size()), claimed - (merges - mergesBefore));
    for (const auto& h : Live().activeHeroes)
        EXPECT_TRUE(h->entity().IsChildOf(*level)) << "a hero of the new level";
    ASSERT_TRUE(UntilReady());
    const SingleSuperhero* loaded = Gun<SimpleShootBehaviour>().hero.Get();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->heroPooling().Get(), &Pool("RookieHeroes"));
    EXPECT_TRUE(std::any_of(Live().activeHeroes.begin(), Live().activeHeroes.end(),
                            [&](const auto& h) { return h.Get() == loaded; }));
}

} // namespace
