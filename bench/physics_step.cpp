// Our physics step (entities, colliders and bodies kept in sync, contacts tracked) against a
// plain Bullet world stepping the same bodies with the same settings, in the same run.
// Each iteration builds both piles (untimed) and times 100 steps of boxes falling on a floor on
// each side, in alternating order, so a busy machine weighs on both sides alike. The counters
// give the time per step of each side and their ratio (ours / Bullet's; goal <= 1.10).
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 100;

using Clock = std::chrono::steady_clock;

// Towers of boxes, 2 m apart, boxes 1.5 m apart vertically.
btVector3 Place(int i, int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(std::min(count, 100))));
    int column = i % (side * side);
    int level = i / (side * side);
    return btVector3(float(column % side) * 2.0f, 1.0f + float(level) * 1.5f,
                     float(column / side) * 2.0f);
}

// Seconds taken by kSteps steps of our world.
double TimeOurs(int count) {
    auto world = std::make_unique<engine::World>();
    engine::Entity& floor = world->CreateEntity("Floor");
    floor.transform().SetPosition(engine::Vec3(0, -0.5f, 0));
    floor.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(200, 1, 200));
    for (int i = 0; i < count; ++i) {
        btVector3 p = Place(i, count);
        engine::Entity& e = world->CreateEntity("Box");
        e.transform().SetPosition(engine::Vec3(p.x(), p.y(), p.z()));
        e.AddComponent<engine::Rigidbody>();
        e.AddComponent<engine::BoxCollider>();
    }
    world->System<engine::PhysicsWorld>().SyncTransforms(); // joins, untimed like Bullet's adds
    auto start = Clock::now();
    for (int s = 0; s < kSteps; ++s)
        world->Frame(kStep);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(world->System<engine::PhysicsWorld>().touchingPairs());
    return seconds;
}

// The settings our bodies use: angular drag 0.05 as Bullet damping, the same sleep speeds.
float Damping(float drag) {
    return 1.0f - std::pow(1.0f + kStep * drag, -1.0f / kStep);
}

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawWorld(int count) {
        const btVector3 gravity(0, -9.81f, 0);
        world.setGravity(gravity);
        world.setForceUpdateAllAabbs(false);
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
        floorInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
        world.addRigidBody(bodies.back().get());
        btVector3 inertia;
        boxShape.calculateLocalInertia(1, inertia);
        for (int i = 0; i < count; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            info.m_startWorldTransform.setOrigin(Place(i, count));
            auto body = std::make_unique<btRigidBody>(info);
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(gravity);
            body->setDamping(Damping(0), Damping(0.05f));
            body->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    ~RawWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
    }
};

double TimeRaw(int count) {
    auto raw = std::make_unique<RawWorld>(count);
    auto start = Clock::now();
    for (int s = 0; s < kSteps; ++s)
        raw->world.stepSimulation(kStep, 0, kStep);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(raw->dispatcher.getNumManifolds());
    return seconds;
}

void PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning, false);
    double ours = 0, raw = 0;
    bool oursFirst = false;
    for (auto _ : state) {
        oursFirst = !oursFirst;
        if (oursFirst) ours += TimeOurs(count);
        raw += TimeRaw(count);
        if (!oursFirst) ours += TimeOurs(count);
    }
    const double steps = double(state.iterations()) * kSteps;
    state.counters["ours_ms"] = ours / steps * 1e3;
    state.counters["bullet_ms"] = raw / steps * 1e3;
    state.counters["ratio"] = raw > 0 ? ours / raw : 0;
}

BENCHMARK(PhysicsStep)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(PhysicsStep)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(20.0);

} // namespace

BENCHMARK_MAIN();
