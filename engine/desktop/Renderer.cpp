/*
 * Draws the whole picture in one pass of Draw, fed with the UI list that the router lays out just
 * before. The live cameras are sorted and drawn, into a smaller offscreen target when the quality
 * asks for it, and that result is brought to the screen before the markers and the UI go on at
 * full size. The mesh and texture caches are shared by the helper renderers, and the mesh cache's
 * frame is closed only after the last of them has drawn.
 */
#include "engine/desktop/Renderer.h"

#include "engine/core/AssetDatabase.h"
#include "engine/render/Picture.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPointerRouter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::desktop {

Renderer::Renderer(World& world, const GlInfo& gl, const RendererSettings& settings)
    : gl_(gl), registry_(world.System<RenderRegistry>()), router_(world.System<UiPointerRouter>()) {
    namespace fs = std::filesystem;
    const fs::path assets(settings.assetsFolder);
    // The caches come first because the renderers below are handed references to them. The members
    // are declared in the same order, so the renderers are also destroyed before the caches.
    meshes_ = std::make_unique<GpuMeshCache>();
    textures_ = std::make_unique<TextureCache>(std::vector<std::string>{
        assets.string(), (assets / "sprites").string(), (assets / "textures").string()});
    // The lookup holds a pointer to the world's asset database, which must last as long as the
    // texture cache uses it.
    textures_->SetPictureSource(
        [db = &world.assets()](const std::string& name) { return db->Find<Picture>(name); });
    fonts_ = std::make_unique<FontLibrary>((assets / "fonts").string(), settings.defaultFont);
    scene_ = std::make_unique<SceneRenderer>(gl_, *meshes_, *textures_);
    debugViews_ = std::make_unique<DebugViews>(gl_, *meshes_);
    ui_ = std::make_unique<UiRenderer>(gl_, *textures_, *fonts_);
    worldTarget_ = std::make_unique<WorldTarget>(gl_);
    markers_.reserve(256);
    cameras_.reserve(8);
}

Renderer::~Renderer() = default;

Renderer& Renderer::Install(World& world, const GlInfo& gl, const RendererSettings& settings) {
    auto renderer = std::make_unique<Renderer>(world, gl, settings);
    return world.AdoptSystem(std::move(renderer));
}

void Renderer::OnRender() {
    if (!enabled) return;
    Draw(router_.BuildDrawList());
}

void Renderer::RenderNow() {
    // `enabled` is not looked at here, so a picture can be drawn on request while the render step
    // is off.
    Draw(router_.BuildDrawList());
}

bool Renderer::ClearsWholeScreen(const Camera* camera) const {
    // With a solid colour clear in the lit view, the scene renderer either clears the colour or
    // paints the sky over it, so no earlier pixel survives. The debug views give no such promise
    // here.
    if (!camera || sceneView != SceneView::Lit ||
        camera->clearFlags != Camera::ClearFlags::SolidColor)
        return false;
    const Rect r = camera->pixelRect();
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= static_cast<float>(Screen::width()) &&
           r.y + r.height >= static_cast<float>(Screen::height());
}

void Renderer::Draw(const std::vector<UiDrawItem>& ui) {
    stats_ = RenderStats{};
    const Vec2 size(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const RenderRegistry& registry = registry_;
    cameras_.clear();
    // The raw pointers are collected afresh for each draw, because a camera may be gone or
    // disabled by the next one.
    for (const Ref<Camera>& ref : registry.cameras())
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) cameras_.push_back(c);
    // By depth, ties in the order enabled; an insertion sort, as stable_sort would allocate.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);

    // The world at fewer pixels than the screen when the quality in force says so.
    const int width = Screen::width(), height = Screen::height();
    const RenderQuality* quality = registry.quality();
    const float scale = quality && sceneView == SceneView::Lit ? quality->WorldScale(height) : 1.0f;
    int worldWidth = width, worldHeight = height;
    bool offscreen = false;
    // After one failure the target is not tried again, which also keeps the warning from repeating
    // in later frames.
    if (scale < 1 && !targetFailed_) {
        worldWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
        worldHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
        offscreen = worldTarget_->Bind(worldWidth, worldHeight);
        if (!offscreen) {
            targetFailed_ = true;
            Log::Warning("the driver cannot make the world's offscreen target of " +
                         std::to_string(worldWidth) + " x " + std::to_string(worldHeight) +
                         ": the world is drawn at the screen's size");
            worldWidth = width;
            worldHeight = height;
        }
    }
    stats_.worldWidth = worldWidth;
    stats_.worldHeight = worldHeight;
    // Taken from the rounded sizes, not from `scale`: a width of 1001 at 0.5 becomes 501 pixels,
    // so the true factor is 501 / 1001.
    const Vec2 pixelScale(static_cast<float>(worldWidth) / static_cast<float>(width),
                          static_cast<float>(worldHeight) / static_cast<float>(height));

    glViewport(0, 0, worldWidth, worldHeight);
    // glClear obeys the scissor and the write masks, so both are opened before the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A clear costs a software rasteriser as much as a full-screen draw: skip it when the first
    // camera clears the whole screen itself.
    if (!ClearsWholeScreen(cameras_.empty() ? nullptr : cameras_.front())) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (Camera* c : cameras_) {
        if (sceneView == SceneView::Lit)
            scene_->Draw(*c, registry, pixelScale, stats_.scene);
        else
            debugViews_->Draw(*c, registry, sceneView);
        ++stats_.cameras;
    }

    if (offscreen) {
        // Done before the markers and the UI, so these are drawn at the screen's own resolution.
        worldTarget_->Present(width, height);
        glViewport(0, 0, width, height);
    }

    const Camera* main = Camera::main();
    // Without a main camera the last one drawn, which has the greatest depth, places the markers
    // and the UI.
    if (!main && !cameras_.empty()) main = cameras_.back();
    if (markerSource_ && main) {
        markers_.clear();
        Guarded([&] { markerSource_(markers_); });
        const float scale = MarkerScale(router_.canvases(), size);
        ui_->DrawMarkers(markers_, *main, size, scale, stats_.ui);
    }
    ui_->Draw(ui, main, size, stats_.ui);
    if (main) scene_->DrawOverUi(*main, registry, stats_.scene);
    // Called once per Draw, so a mesh's age counts pictures drawn, not steps of the world.
    meshes_->EndFrame();
    // Whatever comes next (the developer panel) starts from plain state.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

} // namespace engine::desktop
