// Frame time of a level at 200 enemies with the renderer on, offscreen (SDL's offscreen video
// driver, EGL; a software renderer counts). The enemies are 200 capsules, each walking the
// navmesh as a crowd agent with a kinematic capsule body, back and forth across a 40 x 40 m
// arena with obstacles, under the game's camera, a light, the game's render quality and a small
// HUD. The baselines are the same world with the renderer switched off, and a frame that only
// clears the window, measured in the same run; the frame is split into update, physics,
// navigation and render, and the ratios are printed. The window is 540 x 960 unless
// BENCH_WINDOW says otherwise ("1080x1920"). Built only with the desktop front end.

#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Renderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/RegisterGameTypes.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kEnemies = 200;
constexpr int kWarmupFrames = 120;
// What the game's quality asks of meshes small on screen (assets/scenes/Game.json).
constexpr const char* kSimplerBelowPixels = "80";

std::string AssetsFolder() {
    // bench/ sits beside assets/ in the source tree.
    return (std::filesystem::path(__FILE__).parent_path() / ".." / "assets").lexically_normal();
}

desktop::DesktopWindow& Window() {
    static std::unique_ptr<desktop::DesktopWindow> window = [] {
        desktop::DesktopWindow::UseOffscreenDriver();
        desktop::WindowSettings s;
        if (const char* size = std::getenv("BENCH_WINDOW"))
            std::sscanf(size, "%dx%d", &s.width, &s.height);
        s.hidden = true;
        s.vsync = false;
        return std::make_unique<desktop::DesktopWindow>(s);
    }();
    return *window;
}

const char* kArena = R"({ "name": "Arena", "components": [ { "type": "NavMeshSurface" } ],
  "children": [
    { "name": "Ground", "scale": [40, 1, 40], "position": [0, -0.5, 0], "components": [
        { "type": "NavMeshSource" },
        { "type": "MeshRenderer", "mesh": "cube", "material": "@Grass" } ] },
    { "name": "Wall A", "position": [-8, 1, 0], "scale": [8, 2, 1], "components": [
        { "type": "NavMeshSource", "walkable": false },
        { "type": "MeshRenderer", "mesh": "cube", "material": "@Stone" } ] },
    { "name": "Wall B", "position": [8, 1, 4], "scale": [8, 2, 1], "components": [
        { "type": "NavMeshSource", "walkable": false },
        { "type": "MeshRenderer", "mesh": "cube", "material": "@Stone" } ] },
    { "name": "Gate", "position": [0, 2, -18], "scale": [10, 4, 1], "components": [
        { "type": "MeshRenderer", "mesh": "cube", "material": "@Stone" } ] } ] })";

const char* kEnemy = R"({ "name": "Grunt", "components": [
    { "type": "NavMeshAgent", "speed": 3, "radius": 0.4, "height": 1.8 },
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
    { "type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0] } ],
  "children": [ { "name": "Body", "position": [0, 0.9, 0], "scale": [0.8, 0.9, 0.8],
    "components": [ { "type": "MeshRenderer", "mesh": "capsule", "material": "@Red" } ] } ] })";

const char* kScene = R"({ "name": "Stage", "children": [
    { "name": "Main Camera", "tag": "MainCamera", "position": [0, 14, -26], "rotation": [35, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60, "backgroundColor": "#87CEEB" } ] },
    { "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "Light" } ] },
    { "name": "Quality", "components": [ { "type": "RenderQuality", "simplerBelowPixels": %LOD% } ] },
    { "name": "HUD", "components": [ { "type": "Canvas", "matchWidthOrHeight": 0.5 } ],
      "children": [
        { "name": "Bar", "components": [
            { "type": "RectTransform", "anchorMin": [0.1, 0.92], "anchorMax": [0.9, 0.95], "sizeDelta": [0, 0] },
            { "type": "Image", "color": "#00000080" } ] },
        { "name": "Fill", "components": [
            { "type": "RectTransform", "anchorMin": [0.1, 0.92], "anchorMax": [0.9, 0.95], "sizeDelta": [0, 0] },
            { "type": "Image", "color": "#44DD44", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.6 } ] },
        { "name": "Banner", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0.8], "anchorMax": [1, 0.9], "sizeDelta": [0, 0] },
            { "type": "Text", "text": "WAVE 3 / 5", "fontSize": 90, "alignment": "MiddleCenter" } ] },
        { "name": "Coins", "components": [
            { "type": "RectTransform", "anchorMin": [0.6, 0.96], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Text", "text": "1250", "fontSize": 60, "alignment": "MiddleRight" } ] } ] } ] })";

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

// The world of the benchmark: built, baked and walked for a while before measuring.
struct Stage {
    Stage() {
        Log::SetConsoleLevel(LogLevel::Warning);
        world = std::make_unique<World>();
        Window().UpdateScreen();
        world->assets().LoadTexts({
            {"Grass", R"({ "type": "Material", "color": "#5C9E4A" })"},
            {"Stone", R"({ "type": "Material", "color": "#8C8C8C" })"},
            {"Red", R"({ "type": "Material", "color": "#D03A2F" })"},
            {"Arena", kArena},
            {"Grunt", kEnemy},
            {"Stage", Replace(kScene, "%LOD%", kSimplerBelowPixels)},
        });
        desktop::RendererSettings rs;
        rs.assetsFolder = AssetsFolder();
        renderer = &desktop::Renderer::Install(*world, Window().gl(), rs);
        Instantiate(world->assets().GetTemplate("Stage"));
        Instantiate(world->assets().GetTemplate("Arena"));
        for (int i = 0; i < kEnemies; ++i) {
            Vec3 at(-15.0f + static_cast<float>(i % 20) * 1.5f, 0,
                    -14.0f + static_cast<float>(i / 20) * 1.2f);
            Ref<Entity> e = Instantiate(world->assets().GetTemplate("Grunt"), at, IdentityQuat());
            agents.push_back(Ref<NavMeshAgent>(e->GetComponent<NavMeshAgent>()));
        }
        world->Frame(kDt);
        for (size_t i = 0; i < agents.size(); ++i)
            Turn(i);
        for (int f = 0; f < kWarmupFrames; ++f)
            Frame();
    }
    ~Stage() {
        agents.clear();
        world.reset();
    }
    // Sends agent `i` to the far side of the arena.
    void Turn(size_t i) {
        NavMeshAgent& a = *agents[i];
        Vec3 p = a.transform().position();
        a.SetDestination(Vec3(-p.x * 0.8f, 0, p.z < 0 ? 14.0f : -14.0f));
    }
    void Frame() {
        world->Frame(kDt);
        for (size_t i = 0; i < agents.size(); ++i)
            if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 1.0f) Turn(i);
        if (renderer->enabled) glFinish(); // the software renderer's work counts
    }

    std::unique_ptr<World> world;
    desktop::Renderer* renderer = nullptr;
    std::vector<Ref<NavMeshAgent>> agents;
};

double g_baseline = 0, g_rendered = 0, g_clear = 0;

void Measure(benchmark::State& state, bool render) {
    Stage stage;
    stage.renderer->enabled = render;
    double update = 0, physics = 0, navigation = 0, draw = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        stage.Frame();
        const FrameTimings& t = stage.world->lastFrameTimings();
        update += t.logic();
        physics += t.physics;
        navigation += t.navigation;
        // The render step plus the wait for the GPU to finish it.
        draw += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
                t.logic() - t.physics - t.navigation;
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["update_ms"] = update * 1000 / n;
    state.counters["physics_ms"] = physics * 1000 / n;
    state.counters["navigation_ms"] = navigation * 1000 / n;
    state.counters["render_ms"] = draw * 1000 / n;
    if (render) {
        state.counters["meshes"] = stage.renderer->lastStats().scene.meshes;
        state.counters["simpler"] = stage.renderer->lastStats().scene.simpler;
    }
    double frameMs = (update + physics + navigation + draw) * 1000 / n;
    (render ? g_rendered : g_baseline) = frameMs;
}

void BM_FrameRendererOff(benchmark::State& state) {
    Measure(state, false);
}
void BM_FrameRendererOn(benchmark::State& state) {
    Measure(state, true);
}
// The least a frame costs the rasteriser at this size: clearing the window, and nothing more.
void BM_FrameClearOnly(benchmark::State& state) {
    Window();
    int64_t frames = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        glClearColor(0.5f, 0.7f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
        ++frames;
    }
    g_clear = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
              1000 / static_cast<double>(frames);
}

BENCHMARK(BM_FrameClearOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrameRendererOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameRendererOn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    const desktop::GlInfo& gl = Window().gl();
    benchmark::AddCustomContext("renderer", gl.renderer + " (" + gl.version + ")");
    benchmark::AddCustomContext("enemies", std::to_string(kEnemies));
    benchmark::AddCustomContext("window", std::to_string(Window().drawableWidth()) + "x" +
                                              std::to_string(Window().drawableHeight()));
    benchmark::RunSpecifiedBenchmarks();
    if (g_baseline > 0 && g_rendered > 0)
        std::printf("\nframe with the renderer on: %.2f ms, off: %.2f ms (x%.2f); renderer: %s\n",
                    g_rendered, g_baseline, g_rendered / g_baseline, gl.renderer.c_str());
    if (g_clear > 0 && g_rendered > 0)
        std::printf("frame with the renderer on: %.2f ms, a clear-only frame: %.2f ms (x%.2f)\n",
                    g_rendered, g_clear, g_rendered / g_clear);
    benchmark::Shutdown();
    return 0;
}
