// DebugViews: the developer's looks at the scene instead of the lit picture: every mesh coloured
// by its world normal (x, y, z mapped to red, green, blue), or by its distance from the camera
// (white near, black at `depthRange` metres). Meshes only, opaque, no particles or UI effects.
#pragma once

#include "engine/desktop/GlProgram.h"

namespace engine {
class Camera;
class RenderRegistry;
} // namespace engine

namespace engine::desktop {

class GpuMeshCache;

enum class SceneView { Lit, Normals, Depth };

class DebugViews {
public:
    DebugViews(const GlInfo& gl, GpuMeshCache& meshes);

    float depthRange = 60; // metres to black
    // Draws the camera's view in `view` (not Lit) into its part of the framebuffer.
    void Draw(const Camera& camera, const RenderRegistry& registry, SceneView view);

private:
    GpuMeshCache& meshes_;
    GlProgram program_;
    GLint uModel_, uViewProj_, uNormalMatrix_, uMode_, uView_, uRange_;
};

} // namespace engine::desktop
