// Renderer: the world's picture. A system of the world whose render step draws every enabled
// camera in increasing depth (meshes, particles), then the off-screen markers, then the UI
// canvases, into the current framebuffer (the Screen's size). It needs a current OpenGL
// context for all of its life; make it after the window and drop it (with the world) before.
#pragma once

#include "engine/desktop/DebugViews.h"

#include "engine/core/World.h"
#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/GpuMeshCache.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/ScreenMarker.h"
#include "engine/desktop/TextureCache.h"
#include "engine/desktop/UiRenderer.h"
#include "engine/desktop/WorldTarget.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/UiPointerRouter.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::desktop {

struct RendererSettings {
    std::string assetsFolder;                   // holds fonts/ and the pictures
    std::string defaultFont = "DejaVuSans.ttf"; // in fonts/
};

struct RenderStats {
    int cameras = 0;
    int worldWidth = 0, worldHeight = 0; // the pixels the world was drawn at
    SceneDrawStats scene;
    UiDrawStats ui;
};

class Renderer : public WorldSystem {
public:
    // Throws DesktopError when a shader or the default font cannot be made.
    Renderer(World& world, const GlInfo& gl, const RendererSettings& settings);
    ~Renderer() override;

    // Installs a renderer into the world (after the systems it reads from).
    static Renderer& Install(World& world, const GlInfo& gl, const RendererSettings& settings);

    // Off: the render step draws nothing (headless-timed runs before a screenshot).
    bool enabled = true;
    // The developer's normals or depth look instead of the lit scene.
    SceneView sceneView = SceneView::Lit;
    void OnRender() override;
    // Lays the UI out and draws the world as it stands, outside the frame.
    void RenderNow();

    void SetMarkerSource(MarkerSource source) { markerSource_ = std::move(source); }
    const RenderStats& lastStats() const { return stats_; }
    const GlInfo& gl() const { return gl_; }
    FontLibrary& fonts() { return *fonts_; }

private:
    void Draw(const std::vector<UiDrawItem>& ui);
    // Whether `camera` (the first drawn) clears every pixel of the screen itself.
    bool ClearsWholeScreen(const Camera* camera) const;

    GlInfo gl_;
    // Made before the renderer, so their steps come first in the frame.
    RenderRegistry& registry_;
    UiPointerRouter& router_; // lays the UI out and lists it, once per drawn frame
    std::unique_ptr<GpuMeshCache> meshes_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<DebugViews> debugViews_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<WorldTarget> worldTarget_;
    bool targetFailed_ = false; // told once, then the world is drawn at the screen's size
    MarkerSource markerSource_;
    std::vector<ScreenMarker> markers_;
    std::vector<Camera*> cameras_;
    RenderStats stats_;
};

} // namespace engine::desktop
