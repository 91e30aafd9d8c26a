// Enemy costs. A level frame: N enemies, half walking across the field and half standing at the
// gate's targets shooting (bullets flying, landing on the gate and going back to their pool, a
// light hit on some enemy every frame), against a bare dtCrowd::update driving the same agents
// with the same settings and targets on the same navmesh, frame for frame in the same loop; the
// difference per enemy is what our enemy logic, bodies, bullets and health add on top of the
// crowd. And FindClosest over 1,000 live enemies against a plain loop over their positions.
#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAttackingState.h"
#include "enemies/EnemyHealthBase.h"
#include "enemies/EnemyPooling_SO.h"
#include "enemies/EnemyTarget.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/RegisterGameTypes.h"
#include "heroes/BulletPooing_SO.h"
#include "tests/support/AllocationCounter.h"

#include <DetourCrowd.h>
#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using My::Characters::Enemy::Enemy;
using My::Characters::Enemy::EnemyTarget;
using My::Scriptables::Container::ActiveEnemiesContainer_SO;
using My::Scriptables::Pooling::BulletPooing_SO;
using My::Scriptables::Pooling::EnemyPooling_SO;

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 150;
constexpr int kRepeats = 5;
constexpr int kShootersPerTarget = 10;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Without bodies, the enemies have no physics body or collider (their bullets keep theirs).
void LoadAssets(World& world, bool withBodies) {
    const fs::path assets(HEROGATE_ASSETS_DIR);
    world.assets().LoadFolder((assets / "channels").string());
    std::vector<std::pair<std::string, std::string>> batch;
    auto add = [&](const fs::path& folder, const std::string& prefix) {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".json" &&
                entry.path().stem().string().rfind(prefix, 0) == 0)
                batch.emplace_back(entry.path().stem().string(), Read(entry.path()));
    };
    add(assets / "containers", "");
    add(assets / "materials", ""); // the templates' looks
    for (const char* kind : {"enemies", "heroes", "props", "scenery"})
        add(assets / "models" / kind, "");
    add(assets / "pools", "Enemy");
    add(assets / "effects", ""); // what the enemies report their hits to
    add(assets / "templates" / "enemies", "");
    add(assets / "templates" / "bullets", "Enemy");
    if (!withBodies)
        for (auto& [name, text] : batch) {
            if (name != "Grunt") continue;
            nlohmann::json j = nlohmann::json::parse(text);
            auto& components = j["components"];
            for (size_t i = components.size(); i-- > 0;)
                if (components[i]["type"] == "Rigidbody" ||
                    components[i]["type"] == "CapsuleCollider")
                    components.erase(i);
            components[0].erase("rigidbodyComponent");
            text = j.dump();
        }
    world.assets().LoadTexts(batch);
}

// Targets on a grid at the gate end (z from 0 to 24); every one passes its damage on to the
// main gate, which does not fall. Walkers start 40 m and more behind them.
std::string ArenaJson(int targets) {
    std::string children;
    for (int i = 0; i < targets; ++i)
        children += fmt::format(R"(, {{ "name": "Target", "position": [{}, 0, {}],
            "components": [ {{ "type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0] }},
              {{ "type": "GateHealth", "gateHealth": "#gate" }},
              {{ "type": "EnemyTarget", "targetsHolder": "@EnemyTargets" }} ] }})",
                                -27 + 6 * (i % 10), 6 * (i / 10));
    return R"({ "name": "Arena", "components": [ { "type": "NavMeshSurface", "agentRadius": 0.4 } ],
      "children": [
        { "name": "Ground", "position": [0, -0.5, -20],
          "components": [ { "type": "NavMeshSource", "size": [70, 1, 100] } ] },
        { "name": "Gate", "position": [0, 1, 32], "components": [
            { "type": "GateHealth", "id": "gate", "gateHealth": "#gate", "_health": 1e30 } ] },
        { "name": "Spawner" })" +
           children + " ] }";
}

struct Level {
    std::unique_ptr<World> world;
    std::vector<Enemy*> enemies;
    NavigationSystem* nav = nullptr;
    size_t hit = 0;

    explicit Level(int count, bool withBodies = true) {
        Log::SetConsoleLevel(LogLevel::Warning);
        world = std::make_unique<World>();
        Prefs::Install(*world, Prefs::InMemory());
        LoadAssets(*world, withBodies);
        const int shooters = count / 2;
        const int targets = (shooters + kShootersPerTarget - 1) / kShootersPerTarget;
        world->assets().LoadText("BenchArena", ArenaJson(std::max(targets, 1)));
        Ref<Entity> arena = TemplateInstantiator::Instantiate(
            *world, *world->assets().FindTemplate("BenchArena"), nullptr);
        nav = &world->System<NavigationSystem>();
        Entity& spawner = *arena->FindChild("Spawner");
        auto& pool = world->assets().Get<EnemyPooling_SO>("EnemyGrunts");
        pool.Spawn(count + 2, &spawner);
        world->assets().Get<BulletPooing_SO>("EnemyBullets").Spawn(count * 2 + 2, &spawner);
        std::vector<EnemyTarget*> all;
        world->activeScene().FindObjectsOfType(all);

        for (int i = 0; i < count; ++i) {
            Vec3 at;
            EnemyTarget* target;
            if (i < shooters) {
                target = all[static_cast<size_t>(i / kShootersPerTarget)];
                const float angle =
                    6.2831853f * static_cast<float>(i % kShootersPerTarget) / kShootersPerTarget;
                at = target->transform().position() +
                     Vec3(std::sin(angle), 0, std::cos(angle)) * 2.0f;
            } else {
                const int w = i - shooters;
                target = all[static_cast<size_t>(w) % all.size()];
                at = Vec3(-30.0f + 1.5f * static_cast<float>(w % 40), 0,
                          -40.0f - 1.5f * static_cast<float>(w / 40));
            }
            Enemy& e = pool.PutOff(at, IdentityQuat());
            e.currentTarget = target;
            e.ChangeState(e.enemyStates.going.Get());
            enemies.push_back(&e);
        }
        // Settle: the shooters switch to shooting, the bullets start to cycle.
        for (int i = 0; i < 120; ++i)
            Frame();
    }

    // One frame with a light hit on a few enemies, as hero bullets would land.
    void Frame() {
        const size_t hits = std::max<size_t>(1, enemies.size() / 60);
        for (size_t i = 0; i < hits; ++i)
            enemies[hit++ % enemies.size()]->health->TakeDamage(0.001f);
        world->Frame(kDt);
    }

    int Shooting() const {
        int n = 0;
        for (const Enemy* e : enemies)
            n += e->enemyState == e->enemyStates.attacking;
        return n;
    }
};

// The same agents, settings, places and targets, in a crowd of its own.
std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> BareCrowd(Level& l) {
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(l.nav->crowdCapacity(), 0.4f, l.nav->navMesh());
    NavigationSystem::ConfigureAvoidance(*crowd);
    dtCrowd& ours = *l.nav->crowd();
    for (int i = 0; i < ours.getAgentCount(); ++i) {
        const dtCrowdAgent* a = ours.getAgent(i);
        if (!a->active) continue;
        dtCrowdAgentParams params = a->params;
        params.userData = nullptr;
        const int index = crowd->addAgent(a->npos, &params);
        if (a->targetState == DT_CROWDAGENT_TARGET_VALID ||
            a->targetState == DT_CROWDAGENT_TARGET_REQUESTING)
            crowd->requestMoveTarget(index, a->targetRef, a->targetPos);
    }
    return crowd;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_LevelFrameAgainstBareCrowd(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Level l(count, state.range(1) != 0);
    auto bare = BareCrowd(l);
    std::vector<double> ours, raw;
    ours.reserve(kFrames);
    raw.reserve(kFrames);
    size_t allocations = 0;
    for (auto _ : state) {
        // Heap allocations of the whole program (ours and Bullet's): does a steady frame allocate?
        const auto t0 = std::chrono::steady_clock::now();
        {
            const testing_support::CountAllocations counting;
            l.Frame();
            allocations += counting.count();
        }
        const auto t1 = std::chrono::steady_clock::now();
        bare->update(kDt, nullptr);
        const auto t2 = std::chrono::steady_clock::now();
        ours.push_back(Seconds(t0, t1));
        raw.push_back(Seconds(t1, t2));
    }
    const double o = Median(ours), b = Median(raw);
    state.counters["ours_ms"] = o * 1e3;
    state.counters["bare_ms"] = b * 1e3;
    state.counters["extra_us_per_enemy"] = (o - b) * 1e6 / count;
    state.counters["shooting"] = l.Shooting();
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kFrames;
}

// FindClosest over 1,000 enemies on the field, from points spread over it, radius 30.
void BM_FindClosest(benchmark::State& state) {
    Level l(1000);
    auto& field = l.world->assets().Get<ActiveEnemiesContainer_SO>("ActiveEnemies");
    std::vector<Vec3> from;
    for (int i = 0; i < 64; ++i)
        from.emplace_back(-30.0f + static_cast<float>(i % 8) * 8, 0, -50.0f + (i / 8) * 9.0f);
    size_t q = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(field.FindClosest(from[q++ % from.size()], 30.0f));
    state.counters["enemies"] = field.Length();
}

// The baseline: the nearest of the same 1,000 positions held in a plain array.
void BM_NearestInPlainArray(benchmark::State& state) {
    Level l(1000);
    auto& field = l.world->assets().Get<ActiveEnemiesContainer_SO>("ActiveEnemies");
    std::vector<Vec3> positions;
    for (const auto& e : field.activeEnemies)
        positions.push_back(e->transform().position());
    std::vector<Vec3> from;
    for (int i = 0; i < 64; ++i)
        from.emplace_back(-30.0f + static_cast<float>(i % 8) * 8, 0, -50.0f + (i / 8) * 9.0f);
    size_t q = 0;
    for (auto _ : state) {
        const Vec3 p = from[q++ % from.size()];
        float best = 30.0f * 30.0f;
        int found = -1;
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vec3 d = positions[i] - p;
            const float dd = glm::dot(d, d);
            if (dd < best) {
                best = dd;
                found = static_cast<int>(i);
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_LevelFrameAgainstBareCrowd)
    ->ArgNames({"enemies", "bodies"})
    ->ArgsProduct({{50, 200, 1000}, {1, 0}})
    ->Iterations(kFrames)
    ->Repetitions(kRepeats)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindClosest)->Repetitions(kRepeats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestInPlainArray)->Repetitions(kRepeats)->Unit(benchmark::kMicrosecond);

class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> counters;
    std::map<std::string, double> times; // ns per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                for (const auto& [name, counter] : r.counters)
                    counters[r.run_name.str()][name] = counter.value;
                times[r.run_name.str()] =
                    r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1e3 : 1e6);
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    btAlignedAllocSetCustom(testing_support::CountedMalloc, testing_support::CountedFree);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, double> at50, at1000;
    for (const auto& [name, c] : reporter.counters) {
        if (!c.count("extra_us_per_enemy")) continue;
        std::printf("%s: ours %.3f ms, bare crowd %.3f ms per frame; %.3f us per enemy on top "
                    "(goal < 1 us), %.0f shooting, %.2f heap allocations per frame\n",
                    name.c_str(), c.at("ours_ms"), c.at("bare_ms"), c.at("extra_us_per_enemy"),
                    c.at("shooting"), c.at("allocs_per_frame"));
        const std::string bodies = name.find("bodies:1") != std::string::npos ? "with" : "without";
        if (name.find("enemies:50/") != std::string::npos)
            at50[bodies] = c.at("extra_us_per_enemy");
        if (name.find("enemies:1000/") != std::string::npos)
            at1000[bodies] = c.at("extra_us_per_enemy");
    }
    for (const auto& [bodies, first] : at50)
        if (at1000.count(bodies) && first > 0)
            std::printf("%s bodies: per-enemy cost at 1000 / at 50: %.2fx (goal: flat, about 1x)\n",
                        bodies.c_str(), at1000[bodies] / first);
    double closest = 0, plain = 0;
    for (const auto& [name, t] : reporter.times) {
        if (name.rfind("BM_FindClosest", 0) == 0) closest = t;
        if (name.rfind("BM_NearestInPlainArray", 0) == 0) plain = t;
    }
    if (closest > 0 && plain > 0)
        std::printf("FindClosest over 1000 enemies: %.2f us (goal < 2 us); plain array %.2f us: "
                    "%.2fx\n",
                    closest / 1e3, plain / 1e3, closest / plain);
    benchmark::Shutdown();
    return 0;
}
