// SceneRenderer: one camera's view of the world: its clear, the mesh renderers that reach into
// its view by a sphere around each (opaque ones first, near to far by the middle of what each
// draws, then see-through ones far to near), lit by the first enabled light (directional, plus
// its ambient; flat colour when there is none), and the particles as camera-facing soft dots.
// Honours each camera's viewport rectangle, clear flags and culling mask.
//
// With an environment in force (the Environment enabled last) the light's ambient gives way to
// the environment's hemisphere ambient and the sun takes its tint; meshes get its rim light and
// fog; a camera that clears to a colour shows the environment's sky wherever nothing opaque was
// drawn; and the blob shadows lie on the ground between the opaque and the see-through meshes.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GpuMeshCache.h"
#include "engine/desktop/TextureCache.h"

#include <vector>

namespace engine {
class Camera;
class EnvironmentSettings;
class Mesh;
class MeshRenderer;
class RenderRegistry;
} // namespace engine

namespace engine::desktop {

struct SceneDrawStats {
    int meshes = 0;
    int transparentMeshes = 0;
    int particles = 0;
    int shadows = 0;
    int simpler = 0;   // meshes drawn in their simpler version
    int instanced = 0; // meshes drawn as copies in a shared draw
    int drawCalls = 0; // of meshes, opaque and see-through
    bool sky = false;
};

class SceneRenderer {
public:
    SceneRenderer(const GlInfo& gl, GpuMeshCache& meshes, TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the camera's view into its part of the framebuffer, which has the Screen's size
    // times `pixelScale` (less than one when the world gets fewer pixels than the screen).
    void Draw(const Camera& camera, const RenderRegistry& registry, Vec2 pixelScale,
              SceneDrawStats& stats);
    // The camera's particles marked to show over the user interface, without depth.
    void DrawOverUi(const Camera& camera, const RenderRegistry& registry, SceneDrawStats& stats);

private:
    struct Lighting {
        Vec3 direction{0, -1, 0};
        Vec3 color{0, 0, 0};
        Vec3 ambientSky{1, 1, 1};
        Vec3 ambientGround{1, 1, 1};
    };
    // One build of the mesh shader and where its uniforms are.
    struct MeshShader {
        MeshShader(const GlInfo& gl, bool textured, bool instanced);
        GlProgram program;
        GLint uModel, uViewProj, uNormal, uColor, uTint, uLightDir, uLightColor, uAmbientSky,
            uAmbientGround, uCameraPos, uRim, uFog, uFogColor, uTexture;
    };
    struct Sorted {
        float depth; // along the view axis
        MeshRenderer* renderer;
        const Mesh* mesh; // its mesh, or the simpler version when it shows small
        bool textured;
    };
    // What one copy of a mesh brings to an instanced draw, as the shader reads it.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4], tint[4], rim[4];
    };
    static Lighting LightingOf(const RenderRegistry& registry, const EnvironmentSettings* env);
    static const EnvironmentSettings* EnvironmentOf(const RenderRegistry& registry);
    // The per-frame uniforms of both mesh shaders.
    void SetFrameUniforms(const MeshShader& shader, const Mat4& viewProj, const Lighting& light,
                          const Vec3& eye, const EnvironmentSettings* env);
    // What sets a renderer's draw apart: the same for a draw of its own and for a copy in a
    // shared one.
    static Instance Describe(const MeshRenderer& renderer, const EnvironmentSettings* env);
    void DrawMesh(MeshRenderer& renderer, const Mesh& mesh, const EnvironmentSettings* env);
    // The opaque meshes: copies of one untextured mesh in shared draws (first: they mostly
    // stand on what lies behind them), the rest one by one, near to far.
    void DrawOpaque(const EnvironmentSettings* env, SceneDrawStats& stats);
    // The draw of opaque_[from, to), copies of one mesh.
    void DrawInstanced(size_t from, size_t to, const EnvironmentSettings* env);
    void DrawSky(const Camera& camera, const Mat4& viewProj, const EnvironmentSettings& env);
    void DrawShadows(const Camera& camera, const RenderRegistry& registry, const Mat4& viewProj,
                     const EnvironmentSettings& env, SceneDrawStats& stats);
    // Round quads that fade out beyond `innerEdge` of their radius (particles, blob shadows):
    // position, corner and colour per vertex.
    void DrawSoftQuads(const std::vector<float>& vertices, const Mat4& viewProj, float innerEdge);
    void DrawParticles(const Camera& camera, const RenderRegistry& registry, const Mat4& viewProj,
                       SceneDrawStats& stats, bool overUi);

    GpuMeshCache& meshes_;
    TextureCache& textures_;
    MeshShader plainMesh_, texturedMesh_, instancedMesh_;
    GlProgram particleProgram_;
    GlProgram skyProgram_;
    GLint uParticleViewProj_, uParticleInnerEdge_;
    GLint uSkyInverse_, uSkyCameraPos_, uSkyTop_, uSkyHorizon_, uSkyBottom_, uSkyCurve_, uSkyCells_;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint skyVao_ = 0;
    GLuint instanceVbo_ = 0;
    // What DrawMesh last bound; kUnbound after other drawing may have changed it.
    static constexpr GLuint kUnbound = ~0u;
    GLuint boundTexture_ = kUnbound, boundVao_ = kUnbound;
    const MeshShader* boundShader_ = nullptr;
    std::vector<Sorted> opaque_;
    std::vector<Sorted> singles_; // opaque meshes drawn one by one
    std::vector<Instance> instances_;
    std::vector<Sorted> transparent_;
    std::vector<float> particleVertices_;
    std::vector<float> blobVertices_;
};

} // namespace engine::desktop
