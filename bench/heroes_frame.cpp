// A running level's frame with 100 heroes attacking 500 enemies, their bullets in flight: the
// heroes and shots are the authored ones, the enemies stand still and never die. Counters:
//   frame_ms          one whole frame (one physics step of 0.02 s each)
//   physics_ms        the physics part of that frame (our bridge on Bullet)
//   bullet_ms         a plain Bullet world stepping the same bodies (spheres on a floor, still
//                     capsules, kinematic shot spheres moved every step), in the same run
//   physics_ratio     physics_ms / bullet_ms (goal: under 1.15)
//   allocs_per_frame  heap allocations per steady-state frame, ours and Bullet's (goal: 0)
//   shots_in_flight   bullets out at the end of the run
#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "game/RegisterGameTypes.h"
#include "heroes/BulletPooing_SO.h"
#include "heroes/ChasingBullet.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "tests/support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 0.02f;
constexpr int kHeroes = 100;
constexpr int kEnemies = 500;

// Takes every hit and stays alive, so the fight goes on for ever.
class StandingHealth : public My::Characters::Enemy::EnemyHealthBase {
public:
    float health() const override { return 100.0f; }
    bool isAlive() const override { return true; }
    void TakeDamage(float) override {}

protected:
    void SetHealth(float) override {}
    void SetIsAlive(bool) override {}
};

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

engine::Vec3 HeroAt(int i) {
    return {float(i % 10) * 2.0f - 9.0f, 0.5f, float(i / 10) * 2.0f - 9.0f};
}
// A ring of enemies 6 to 14 units out, all within some hero's range.
engine::Vec3 EnemyAt(int i) {
    const float a = float(i) * 2.39996f;
    const float r = 16.0f + float(i % 5) * 1.5f;
    return {std::cos(a) * r, 0.0f, std::sin(a) * r};
}

struct Level {
    std::unique_ptr<engine::World> world;
    engine::Entity* home = nullptr;

    Level() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error, false);
        RegisterGameTypes();
        world = std::make_unique<engine::World>();
        engine::Prefs::Install(*world, engine::Prefs::InMemory());
        const fs::path assets(HEROGATE_ASSETS_DIR);
        world->assets().LoadFolder((assets / "channels").string());
        world->assets().LoadFolder((assets / "input").string());
        std::vector<std::pair<std::string, std::string>> batch;
        for (const char* folder :
             {"containers", "effects", "materials", "models", "pools", "templates"})
            for (const auto& entry : fs::recursive_directory_iterator(assets / folder))
                if (entry.path().extension() == ".json")
                    batch.emplace_back(entry.path().stem().string(), Read(entry.path()));
        world->assets().LoadTexts(batch);

        engine::Entity& floor = world->CreateEntity("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({80, 1, 80});
        home = &world->CreateEntity("Level");
        auto& db = world->assets();
        db.Get<My::Scriptables::Pooling::BulletPooing_SO>("HeroCannonShots").Spawn(300, home);
        auto& heroes = db.Get<My::Scriptables::Pooling::SuperHeroPooling_SO>("RookieHeroes");
        heroes.Spawn(kHeroes + 10, home);
        auto& field =
            db.Get<My::Scriptables::Container::ActiveEnemiesContainer_SO>("ActiveEnemies");
        for (int i = 0; i < kEnemies; ++i) {
            engine::Entity& e = world->CreateEntity("Enemy", home);
            e.transform().SetPosition(EnemyAt(i));
            auto& body = e.AddComponent<engine::Rigidbody>();
            body.SetIsKinematic(true);
            body.SetUseGravity(false);
            auto& capsule = e.AddComponent<engine::CapsuleCollider>();
            capsule.SetCenter({0, 0.9f, 0});
            e.AddComponent<StandingHealth>();
            field.Add(e.AddComponent<My::Characters::Enemy::Enemy>());
        }
        auto* red = db.Find<engine::Material>("HeroRed");
        for (int i = 0; i < kHeroes; ++i)
            heroes.PutOff(HeroAt(i), engine::IdentityQuat(), red);
        // Pools, tweens, contact lists and the routine timers (a 16 s wheel) grow to the
        // level's peak first.
        for (int i = 0; i < 1000; ++i)
            world->Frame(kFrame);
    }
    int ShotsInFlight() const {
        int n = 0;
        for (engine::Entity* e : home->children())
            if (e->activeSelf() && e->GetComponent<My::Gameplay::Gun::Bullet::ChasingBullet>()) ++n;
        return n;
    }
};

// Bullet skips pairs of two kinematic objects; shots are kinematic triggers that must meet the
// kinematic enemies, as ours do.
struct ShotDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const int trigger = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if ((a->getCollisionFlags() | b->getCollisionFlags()) & trigger)
            return !(a->isStaticObject() && b->isStaticObject());
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Plain Bullet with the same bodies: resting hero spheres, still enemy capsules, and
// kinematic shot spheres that move every step (contact response off, as triggers).
struct RawWorld {
    btDefaultCollisionConfiguration config;
    ShotDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(40, 0.5f, 40)};
    btSphereShape heroShape{0.5f};
    btCapsuleShape enemyShape{0.5f, 1.0f};
    btSphereShape shotShape{0.25f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> shots;
    int tick = 0;

    explicit RawWorld(int shotCount) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        Add(0, floorShape, btVector3(0, -0.5f, 0), 0);
        for (int i = 0; i < kHeroes; ++i) {
            engine::Vec3 p = HeroAt(i);
            btRigidBody& b = Add(32, heroShape, btVector3(p.x, p.y, p.z), 0);
            b.setDamping(0.3f * kFrame, 4.0f * kFrame);
        }
        for (int i = 0; i < kEnemies; ++i) {
            engine::Vec3 p = EnemyAt(i);
            Add(0, enemyShape, btVector3(p.x, 0.9f, p.z), btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        for (int i = 0; i < shotCount; ++i) {
            btRigidBody& b = Add(0, shotShape, btVector3(0, 2, 0),
                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            b.setActivationState(DISABLE_DEACTIVATION);
            shots.push_back(&b);
        }
    }
    btRigidBody& Add(float mass, btCollisionShape& shape, const btVector3& at, int flags) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody& b = *bodies.back();
        b.setCollisionFlags(b.getCollisionFlags() | flags);
        world.addRigidBody(&b);
        return b;
    }
    void Step() {
        ++tick;
        for (size_t i = 0; i < shots.size(); ++i) {
            // each shot flies out from a hero toward an enemy
            engine::Vec3 from = HeroAt(int(i) % kHeroes), to = EnemyAt(int(i) * 7 % kEnemies);
            float t = float((tick + int(i) * 3) % 40) / 40.0f;
            engine::Vec3 p = from + (to - from) * t;
            btTransform x;
            x.setIdentity();
            x.setOrigin(btVector3(p.x, 1.0f + 3.0f * t * (1 - t), p.z));
            shots[i]->setWorldTransform(x);
        }
        world.stepSimulation(kFrame, 0, kFrame);
    }
};

void HeroesFrame(benchmark::State& state) {
    Level level;
    const int shots = level.ShotsInFlight();
    RawWorld raw(shots);
    for (int i = 0; i < 50; ++i)
        raw.Step();

    btAlignedAllocSetCustom(testing_support::CountedMalloc, testing_support::CountedFree);
    double frames = 0, physics = 0, bullet = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        double frame;
        {
            testing_support::CountAllocations counting;
            auto start = Clock::now();
            level.world->Frame(kFrame);
            frame = std::chrono::duration<double>(Clock::now() - start).count();
            allocations += counting.count();
        }
        state.SetIterationTime(frame);
        physics += level.world->lastFrameTimings().physics;
        frames += 1;

        auto rawStart = Clock::now();
        raw.Step();
        bullet += std::chrono::duration<double>(Clock::now() - rawStart).count();
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    state.counters["physics_ms"] = physics / frames * 1e3;
    state.counters["bullet_ms"] = bullet / frames * 1e3;
    state.counters["physics_ratio"] = bullet > 0 ? physics / bullet : 0;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["shots_in_flight"] = level.ShotsInFlight();
}

} // namespace

BENCHMARK(HeroesFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(5.0);

BENCHMARK_MAIN();
