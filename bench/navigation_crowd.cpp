// Navigation costs. The crowd: our NavMeshAgents (a world frame: parameter sync, the crowd
// step, entities following their agents) against a bare dtCrowd::update driving the same
// agents with the same settings on the same navmesh, frame for frame in the same loop; the
// ratio of the two is printed at the end of the run. The bake: a 40 x 40 m level with a dozen
// obstacles, both the whole NavMeshSurface::Bake and the builder alone.
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Two and a half seconds of walking, the same frames on both sides; every goal is farther
// than that, so no agent arrives and both crowds do the same work throughout.
constexpr int kFrames = 150;
constexpr float kMinWalk = 12.0f;
constexpr int kRepeats = 5;
constexpr float kRadius = 0.35f;

// A 40 x 40 m ground with twelve obstacles: walls, crates and a turned barrier or two.
Entity& BuildLevel(World& world) {
    Entity& root = world.CreateEntity("Arena");
    auto box = [&](const char* name, Vec3 position, Vec3 size, float yaw, bool walkable) {
        Entity& e = world.CreateEntity(name, &root);
        e.transform().SetPosition(position);
        e.transform().SetEulerAngles(Vec3(0, yaw, 0));
        auto& s = e.AddComponent<NavMeshSource>();
        s.size = size;
        s.walkable = walkable;
    };
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), 0, true);
    for (int i = 0; i < 12; ++i) {
        const float x = -13.5f + static_cast<float>(i % 4) * 9.0f;
        const float z = -10.0f + static_cast<float>(i / 4) * 10.0f;
        const Vec3 size = i % 3 == 0   ? Vec3(5, 2, 0.6f)
                          : i % 3 == 1 ? Vec3(1.5f, 1.2f, 1.5f)
                                       : Vec3(3, 2, 0.8f);
        box("Obstacle", Vec3(x, size.y * 0.5f, z), size, static_cast<float>(i * 25 % 90), false);
    }
    return root;
}

struct Walk {
    Vec3 from, to;
};

// Free points on the mesh spread over the level, in a fixed shuffled order, each with a goal
// across the level at least kMinWalk away.
std::vector<Walk> Walks(NavigationSystem& nav, int count) {
    std::vector<Walk> all;
    for (float x = -19; x <= 19; x += 1.1f)
        for (float z = -19; z <= 19; z += 1.1f) {
            Vec3 from, to;
            if (!nav.SamplePosition(Vec3(x, 0, z), Vec3(0.3f, 1, 0.3f), from)) continue;
            if (glm::length(Vec2(from.x - x, from.z - z)) > 0.05f) continue;
            if (!nav.SamplePosition(Vec3(-x, 0, -z), Vec3(3, 1, 3), to)) continue;
            if (glm::distance(from, to) < kMinWalk) continue;
            all.push_back({from, to});
        }
    uint32_t seed = 12345;
    for (size_t i = all.size(); i > 1; --i) {
        seed = seed * 1664525u + 1013904223u;
        std::swap(all[i - 1], all[seed % i]);
    }
    if (static_cast<int>(all.size()) < count) {
        std::fprintf(stderr, "only %zu free places for %d agents\n", all.size(), count);
        std::abort();
    }
    all.resize(static_cast<size_t>(count));
    return all;
}

struct AgentLevel {
    std::unique_ptr<World> world;
    std::vector<NavMeshAgent*> agents;
    std::vector<Walk> walks;
    NavigationSystem* nav = nullptr;
};

AgentLevel MakeAgentLevel(int count) {
    Log::SetConsoleLevel(LogLevel::Warning);
    AgentLevel l;
    l.world = std::make_unique<World>();
    Entity& root = BuildLevel(*l.world);
    // Baked once on enable with the default radius; again for these agents.
    auto& surface = root.AddComponent<NavMeshSurface>();
    surface.agentRadius = kRadius;
    surface.Bake();
    l.nav = &l.world->System<NavigationSystem>();
    l.walks = Walks(*l.nav, count);
    for (const Walk& w : l.walks) {
        Entity& e = l.world->CreateEntity("Walker", &root);
        e.transform().SetPosition(w.from);
        auto& a = e.AddComponent<NavMeshAgent>();
        a.radius = kRadius;
        a.SetDestination(w.to);
        l.agents.push_back(&a);
    }
    return l;
}

// The bare crowd: the same mesh, places, goals and agent settings as `l`'s, driven directly.
// Each agent starts exactly as ours does: same place on the mesh, same target polygon.
std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> BareCrowd(AgentLevel& l) {
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(l.nav->crowdCapacity(), kRadius, l.nav->navMesh());
    NavigationSystem::ConfigureAvoidance(*crowd);
    dtCrowd& ours = *l.nav->crowd();
    for (NavMeshAgent* agent : l.agents) {
        const dtCrowdAgent* a = ours.getAgent(agent->crowdIndex());
        dtCrowdAgentParams params;
        NavigationSystem::FillCrowdParams(*agent, agent->speed, params);
        const int index = crowd->addAgent(a->npos, &params);
        crowd->requestMoveTarget(index, a->targetRef, a->targetPos);
    }
    return crowd;
}

// Mean distance from the start: equal on both sides when both crowds walked alike.
double Walked(AgentLevel& l, dtCrowd* bare) {
    double walked = 0;
    for (size_t i = 0; i < l.agents.size(); ++i) {
        const Vec3 at = bare ? Vec3(bare->getAgent(static_cast<int>(i))->npos[0],
                                    bare->getAgent(static_cast<int>(i))->npos[1],
                                    bare->getAgent(static_cast<int>(i))->npos[2])
                             : l.agents[i]->transform().position();
        walked += glm::distance(at, l.walks[i].from);
    }
    return walked / static_cast<double>(l.agents.size());
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Each iteration is one frame of our world and one update of the bare crowd, timed apart, so
// whatever else loads the machine falls on both alike. `ratio` is the median over the frames
// of ours / bare.
void BM_AgentsAgainstBareCrowd(benchmark::State& state) {
    AgentLevel l = MakeAgentLevel(static_cast<int>(state.range(0)));
    auto bare = BareCrowd(l);
    std::vector<double> ours, raw, ratios;
    ours.reserve(kFrames);
    raw.reserve(kFrames);
    ratios.reserve(kFrames);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        l.world->Frame(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        bare->update(kDt, nullptr);
        const auto t2 = std::chrono::steady_clock::now();
        ours.push_back(Seconds(t0, t1));
        raw.push_back(Seconds(t1, t2));
        ratios.push_back(ours.back() / raw.back());
    }
    auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / v.size();
    };
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ours_ms"] = mean(ours) * 1e3;
    state.counters["bare_ms"] = mean(raw) * 1e3;
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["walked_ours"] = Walked(l, nullptr);
    state.counters["walked_bare"] = Walked(l, bare.get());
}

void BM_Bake(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    World world;
    Entity& root = BuildLevel(world);
    auto& surface = root.AddComponent<NavMeshSurface>();
    for (auto _ : state)
        surface.Bake();
    state.counters["polygons"] = surface.polygonCount();
}

void BM_BakeBuilderOnly(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    World world;
    Entity& root = BuildLevel(world);
    auto& surface = root.AddComponent<NavMeshSurface>();
    NavMeshGeometry geometry;
    surface.CollectSources(geometry);
    for (auto _ : state)
        benchmark::DoNotOptimize(NavMeshBuilder::Build(surface, geometry, "bench"));
}

// Brings the processor up to speed before the first figure counts.
void BM_WarmUp(benchmark::State& state) {
    AgentLevel l = MakeAgentLevel(1000);
    for (auto _ : state)
        l.world->Frame(kDt);
}

BENCHMARK(BM_WarmUp)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentsAgainstBareCrowd)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(kFrames)
    ->Repetitions(kRepeats)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeBuilderOnly)->Unit(benchmark::kMillisecond);

// Prints each run as usual and keeps the median ratio of each agent count.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::map<std::string, double>> medians;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                for (const auto& [name, counter] : r.counters)
                    medians[r.run_name.str()][name] = counter.value;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, c] : reporter.medians) {
        if (!c.count("ratio")) continue;
        std::printf("%s: ours %.3f ms, bare crowd %.3f ms per frame: %.3fx (goal <= 1.10x); walked "
                    "%.4f / %.4f m\n",
                    name.c_str(), c.at("ours_ms"), c.at("bare_ms"), c.at("ratio"),
                    c.at("walked_ours"), c.at("walked_bare"));
    }
    benchmark::Shutdown();
    return 0;
}
