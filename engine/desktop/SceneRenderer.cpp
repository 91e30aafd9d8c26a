/*
 * Draws the world as one camera sees it. Draw culls the mesh renderers and sorts them into opaque
 * and see-through lists, then draws the opaque meshes, the sky, the ground shadows, the
 * see-through meshes and the particles. That order matters, as the later stages are tested against
 * the depth the opaque meshes wrote. The remembered shader, texture and array bindings spare
 * repeated binds, and must be dropped whenever other code has bound something else. DrawOverUi is
 * a later pass of its own, run once the UI is on the screen.
 */
#include "engine/desktop/SceneRenderer.h"

#include "engine/core/Entity.h"
#include "engine/desktop/Shaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderRegistry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine::desktop {

namespace {

// The constructor's attribute offsets and the vertices written by DrawShadows and DrawParticles
// all follow this layout, so a change to it must reach all of them.
constexpr int kParticleFloats = 9; // position 3, corner 2, colour 4
// Particles fade out over the outer part of their radius beyond this.
constexpr float kParticleInnerEdge = 0.55f;
// Blobs lie this far above the ground, so the ground never shows through them.
constexpr float kBlobLift = 0.02f;

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

bool Visible(const Camera& camera, const Entity& e) {
    int layer = e.layer();
    // Layer 3 is seen when bit 3 of the mask is set. A layer outside 0..31 has no bit, and
    // shifting by it would be undefined, so it counts as visible.
    return layer < 0 || layer > 31 || ((camera.cullingMask >> layer) & 1u) != 0;
}

} // namespace

namespace {

std::string MeshDefines(bool textured, bool instanced) {
    // These lines are put ahead of the shader text, so one source serves the plain, textured and
    // instanced variants.
    return std::string(textured ? "#define TEXTURED\n" : "") +
           (instanced ? "#define INSTANCED\n" : "");
}

// Sets a Color into four floats.
void Put(float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

} // namespace

SceneRenderer::MeshShader::MeshShader(const GlInfo& gl, bool textured, bool instanced)
    : program(gl,
              instanced  ? "instanced mesh"
              : textured ? "textured mesh"
                         : "mesh",
              MeshDefines(textured, instanced) + shaders::kMeshVertex,
              MeshDefines(textured, instanced) + shaders::kMeshFragment) {
    // Locations are looked up once here, not per draw. A variant may lack a uniform, which is why
    // SetFrameUniforms checks for a negative texture location.
    uModel = program.Uniform("uModel");
    uViewProj = program.Uniform("uViewProjection");
    uNormal = program.Uniform("uNormalMatrix");
    uColor = program.Uniform("uColor");
    uTint = program.Uniform("uTint");
    uLightDir = program.Uniform("uLightDirection");
    uLightColor = program.Uniform("uLightColor");
    uAmbientSky = program.Uniform("uAmbientSky");
    uAmbientGround = program.Uniform("uAmbientGround");
    uCameraPos = program.Uniform("uCameraPosition");
    uRim = program.Uniform("uRim");
    uFog = program.Uniform("uFog");
    uFogColor = program.Uniform("uFogColor");
    uTexture = program.Uniform("uTexture");
}

SceneRenderer::SceneRenderer(const GlInfo& gl, GpuMeshCache& meshes, TextureCache& textures)
    : meshes_(meshes), textures_(textures), plainMesh_(gl, false, false),
      texturedMesh_(gl, true, false), instancedMesh_(gl, false, true),
      particleProgram_(gl, "soft quad", shaders::kSoftQuadVertex, shaders::kSoftQuadFragment),
      skyProgram_(gl, "sky", shaders::kSkyVertex, shaders::kSkyFragment) {
    uParticleViewProj_ = particleProgram_.Uniform("uViewProjection");
    uParticleInnerEdge_ = particleProgram_.Uniform("uInnerEdge");
    uSkyInverse_ = skyProgram_.Uniform("uInverseViewProjection");
    uSkyCameraPos_ = skyProgram_.Uniform("uCameraPosition");
    uSkyTop_ = skyProgram_.Uniform("uSkyTop");
    uSkyHorizon_ = skyProgram_.Uniform("uSkyHorizon");
    uSkyBottom_ = skyProgram_.Uniform("uSkyBottom");
    uSkyCurve_ = skyProgram_.Uniform("uSkyCurve");
    uSkyCells_ = skyProgram_.Uniform("uSkyCells");

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // One vertex takes 36 bytes, with the corner at byte 12 and the colour at byte 20. The array
    // records the buffer bound at this moment, so the buffer must be bound before the pointers are
    // set; later draws then only refill it.
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // The sky's triangle comes from the vertex numbers alone, but a core context wants an array.
    glGenVertexArrays(1, &skyVao_);
    // Only the name is made here. DrawInstanced ties the buffer to a mesh's array when that array
    // is first drawn instanced.
    glGenBuffers(1, &instanceVbo_);

    opaque_.reserve(1024);
    singles_.reserve(1024);
    instances_.reserve(1024);
    transparent_.reserve(256);
    particleVertices_.reserve(6 * kParticleFloats * 1024);
    blobVertices_.reserve(6 * kParticleFloats * 512);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
}

const EnvironmentSettings* SceneRenderer::EnvironmentOf(const RenderRegistry& registry) {
    const auto& list = registry.environments();
    // Searched from the back, so the enabled environment with settings that was listed last wins.
    // Null turns off the sky, shadows, fog and rim.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const Environment* e = it->Get();
        if (e && e->isActiveAndEnabled() && e->settings) return e->settings.Get();
    }
    return nullptr;
}

SceneRenderer::Lighting SceneRenderer::LightingOf(const RenderRegistry& registry,
                                                  const EnvironmentSettings* env) {
    Lighting out;
    if (env) {
        out.ambientSky = Rgb(env->ambientSky);
        out.ambientGround = Rgb(env->ambientGround);
    }
    // The first enabled light lights the scene alone, since the loop returns from inside.
    for (const Ref<Light>& ref : registry.lights()) {
        Light* l = ref.Get();
        if (!l || !l->isActiveAndEnabled()) continue;
        Vec3 d = l->direction();
        // A direction of zero length cannot be normalised, so the light then shines straight down.
        out.direction = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, -1, 0);
        out.color = Rgb(l->color) * l->intensity;
        if (env) {
            out.color *= Rgb(env->sunTint);
        } else {
            // Without an environment the light's own ambient serves as both sky and ground; with
            // one, the pair set above stands.
            out.ambientSky = out.ambientGround = Rgb(l->ambient);
        }
        return out;
    }
    return out;
}

void SceneRenderer::Draw(const Camera& camera, const RenderRegistry& registry, Vec2 pixelScale,
                         SceneDrawStats& stats) {
    const Rect r = camera.pixelRect();
    const GLint x = static_cast<GLint>(std::lround(r.x * pixelScale.x)),
                y = static_cast<GLint>(std::lround(r.y * pixelScale.y));
    // Both edges are rounded and the size is their difference, so cameras side by side meet
    // without a gap or overlap. At half scale, widths of 101 and 99 share the edge 50.5, rounded
    // to 51, and come out as 51 and 49; rounding the second width itself would give 50.
    const GLsizei w = static_cast<GLsizei>(std::lround((r.x + r.width) * pixelScale.x)) - x,
                  h = static_cast<GLsizei>(std::lround((r.y + r.height) * pixelScale.y)) - y;
    if (w < 1 || h < 1) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear, so the scissor keeps the clears below inside this
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // A depth clear has no effect while depth writes are off.
    glDepthMask(GL_TRUE);
    const EnvironmentSettings* env = EnvironmentOf(registry);
    // Stencil goes with depth: the two share their words, and clearing depth alone costs more.
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        // The sky paints every pixel the meshes leave, so the colour needs no clear under it.
        glClear((env ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 viewProj = camera.projectionMatrix() * view;
    const Lighting light = LightingOf(registry, env);
    const Vec3 eye = camera.transform().position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise as seen by the camera.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // Uniforms belong to their program, so the three variants each get the frame's values before
    // the lists start switching between them.
    SetFrameUniforms(plainMesh_, viewProj, light, eye, env);
    SetFrameUniforms(texturedMesh_, viewProj, light, eye, env);
    SetFrameUniforms(instancedMesh_, viewProj, light, eye, env);
    // DrawMesh binds textures without naming a unit, and the samplers are set to read unit 0.
    glActiveTexture(GL_TEXTURE0);

    opaque_.clear();
    transparent_.clear();
    const Frustum frustum(viewProj);
    // A sphere of radius r at depth d spans r * toPixels / d pixels across (r * toPixels when
    // the projection is orthographic).
    const Mat4& projection = camera.projectionMatrix();
    const bool orthographic = projection[3][3] == 1.0f;
    // With a 60 degree vertical view, projection[1][1] is about 1.732, so a viewport 1080 high
    // gives about 1870: a sphere of radius 1 at depth 10 spans some 187 pixels.
    const float toPixels = projection[1][1] * static_cast<float>(h);
    const RenderQuality* quality = registry.quality();
    const float simplerBelow = quality ? quality->simplerBelowPixels : 0.0f;
    for (const Ref<MeshRenderer>& ref : registry.renderers()) {
        MeshRenderer* mr = ref.Get();
        if (!mr || !mr->isActiveAndEnabled() || !Visible(camera, mr->entity())) continue;
        const Material* m = mr->sharedMaterial();
        Color color = m ? m->color : Color::White();
        if (color.a <= 0) continue;
        const Bounds b = mr->bounds();
        Vec3 centre = b.center;
        // The culling sphere reaches as far as the extents' diagonal: (1, 2, 2) gives a radius of
        // 3.
        float radius = glm::length(b.extents);
        if (mr->displayScale != 1) {
            // Drawn scaled about the entity's origin, which bounds() does not see.
            const Vec3 origin = mr->transform().position();
            // The centre moves as well as the size: with the origin at 10, a centre at 12 and a
            // scale of 2, the centre goes to 14 and the radius doubles. A negative scale mirrors
            // the centre, but the radius must stay positive.
            const float s = std::abs(mr->displayScale);
            centre = origin + (centre - origin) * mr->displayScale;
            radius *= s;
        }
        if (!frustum.Intersects(centre, radius)) continue;
        const Mesh* mesh = mr->drawMesh();
        if (!mesh) continue;
        // By the middle of what it draws: a wide mesh (a theme's scenery) placed at the origin
        // lies mostly far off, and drawn after the ground it leaves the depth test more to do.
        float depth = (view * Vec4(b.center, 1)).z;
        if (mesh->simpler() && simplerBelow > 0) {
            const float along = (view * Vec4(centre, 1)).z;
            // Radius 0.5 at depth 100 with toPixels 1870 gives 9.35, so a limit of 10 picks the
            // simpler mesh. The depth is held above 0.001, so a mesh around the eye comes out huge
            // and keeps its detail instead of dividing by zero.
            const float pixels =
                orthographic ? radius * toPixels : radius * toPixels / std::max(along, 1e-3f);
            if (pixels < simplerBelow) {
                // One step only: a simpler mesh of the simpler mesh is not looked for.
                mesh = mesh->simpler().get();
                ++stats.simpler;
            }
        }
        (color.a < 0.999f ? transparent_ : opaque_)
            .push_back({depth, mr, mesh, m && !m->texture.empty()});
    }
    DrawOpaque(env, stats);
    if (env) {
        // After the opaque meshes, so the depth test leaves the sky only the pixels they left.
        if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
            DrawSky(camera, viewProj, *env);
            stats.sky = true;
        }
        DrawShadows(camera, registry, viewProj, *env, stats);
        boundShader_ = nullptr;
    }
    if (!transparent_.empty()) {
        // Far to near, as blending mixes each mesh with what is already behind it.
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        // Alpha has factors of its own so the target's coverage stays right: 0.5 over an opaque
        // pixel leaves 1, where the colour factors would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test still hides these meshes behind opaque ones, but they write no depth, so
        // they do not cut out each other or the particles that follow.
        glDepthMask(GL_FALSE);
        // The sky and the shadows may have bound programs and arrays of their own, so nothing
        // remembered from the opaque pass can be relied on.
        boundTexture_ = boundVao_ = kUnbound;
        boundShader_ = nullptr;
        for (const Sorted& t : transparent_) {
            DrawMesh(*t.renderer, *t.mesh, env);
            ++stats.transparentMeshes;
            ++stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    DrawParticles(camera, registry, viewProj, stats, false);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::SetFrameUniforms(const MeshShader& shader, const Mat4& viewProj,
                                     const Lighting& light, const Vec3& eye,
                                     const EnvironmentSettings* env) {
    shader.program.Use();
    glUniformMatrix4fv(shader.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(shader.uLightDir, 1, glm::value_ptr(light.direction));
    glUniform3fv(shader.uLightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(shader.uAmbientSky, 1, glm::value_ptr(light.ambientSky));
    glUniform3fv(shader.uAmbientGround, 1, glm::value_ptr(light.ambientGround));
    glUniform3fv(shader.uCameraPos, 1, glm::value_ptr(eye));
    if (env) {
        const float span = env->fogEnd - env->fogStart;
        // The fog's end is passed as one over its span: from 20 to 70 gives 0.02. A span near zero
        // or below it gets the fixed factor 10000, which avoids dividing by zero.
        glUniform3f(shader.uFog, env->fogStart, span > 1e-4f ? 1.0f / span : 1e4f,
                    std::clamp(env->fogMax, 0.0f, 1.0f));
        glUniform3fv(shader.uFogColor, 1, glm::value_ptr(Rgb(env->fogColor)));
    } else {
        // A program keeps its uniforms between frames, so the fog of an earlier environment has to
        // be zeroed.
        glUniform3f(shader.uFog, 0, 0, 0);
        glUniform3f(shader.uFogColor, 0, 0, 0);
    }
    if (shader.uTexture >= 0) glUniform1i(shader.uTexture, 0);
}

void SceneRenderer::DrawOverUi(const Camera& camera, const RenderRegistry& registry,
                               SceneDrawStats& stats) {
    const Rect px = camera.pixelRect();
    // This pass runs at the screen's size, after any smaller world target has been presented, so
    // the rectangle is not scaled as it is in Draw.
    glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLsizei>(px.width),
               static_cast<GLsizei>(px.height));
    // The depth buffer plays no part here, so these particles show in front of whatever has been
    // drawn.
    glDisable(GL_DEPTH_TEST);
    DrawParticles(camera, registry, camera.projectionMatrix() * camera.worldToCameraMatrix(), stats,
                  true);
}

void SceneRenderer::DrawSky(const Camera& camera, const Mat4& viewProj,
                            const EnvironmentSettings& env) {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    skyProgram_.Use();
    const Mat4 inverse = glm::inverse(viewProj);
    const Vec3 eye = camera.transform().position();
    glUniformMatrix4fv(uSkyInverse_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(uSkyCameraPos_, 1, glm::value_ptr(eye));
    glUniform3fv(uSkyTop_, 1, glm::value_ptr(Rgb(env.skyTop)));
    glUniform3fv(uSkyHorizon_, 1, glm::value_ptr(Rgb(env.skyHorizon)));
    glUniform3fv(uSkyBottom_, 1, glm::value_ptr(Rgb(env.skyBottom)));
    // Held at 0.01 or more, so a zero or negative curve does not reach the shader.
    glUniform1f(uSkyCurve_, std::max(env.skyCurve, 0.01f));
    glUniform2f(uSkyCells_, shaders::kSkyColumns, shaders::kSkyRows);
    glBindVertexArray(skyVao_);
    // No vertex data is read: each cell is two triangles, six vertex numbers, so a grid of 4 by 3
    // would take 72. The count must agree with the cells set in the uniform above.
    glDrawArrays(GL_TRIANGLES, 0, 6 * shaders::kSkyColumns * shaders::kSkyRows);
    glBindVertexArray(0);
    // The see-through meshes drawn later count on culling being on again.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Gives each caster a flat, soft-edged square on the ground, with no shadow map involved. The
// quads are gathered for one draw, and go through the same program and buffer as the particles.
void SceneRenderer::DrawShadows(const Camera& camera, const RenderRegistry& registry,
                                const Mat4& viewProj, const EnvironmentSettings& env,
                                SceneDrawStats& stats) {
    if (env.shadowColor.a <= 0) return;
    blobVertices_.clear();
    const Vec2 corners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    const float fadeHeight = std::max(env.shadowFadeHeight, 1e-3f);
    const float y = env.groundHeight + kBlobLift;
    for (const Ref<MeshRenderer>& ref : registry.renderers()) {
        const MeshRenderer* mr = ref.Get();
        if (!mr || mr->shadowRadius <= 0 || !mr->castShadows || !mr->isActiveAndEnabled() ||
            !Visible(camera, mr->entity()))
            continue;
        // How far the mesh's lowest point is off the ground.
        const float rise =
            std::clamp((mr->bounds().min().y - env.groundHeight) / fadeHeight, 0.0f, 1.0f);
        // With the ground at 0 and a fade height of 4, a mesh whose lowest point is at 1 has a
        // rise of 0.25 and a strength of 0.75. With a shrink of 0.4, a radius of 1 becomes 0.9. At
        // the fade height the shadow is gone.
        const float strength = 1 - rise;
        if (strength <= 0) continue;
        const Vec3 at = mr->transform().position();
        const float r = mr->shadowRadius * (1 - std::clamp(env.shadowShrink, 0.0f, 1.0f) * rise);
        const Color& s = env.shadowColor;
        for (const Vec2& c : corners)
            blobVertices_.insert(blobVertices_.end(), {at.x + c.x * r, y, at.z + c.y * r, c.x, c.y,
                                                       s.r, s.g, s.b, s.a * strength});
        ++stats.shadows;
    }
    if (blobVertices_.empty()) return;
    // A softness of 0.3 starts the fade at 0.7 of the radius. The lower limit of 0.01 keeps that
    // edge below 1, so the fade always has some width.
    DrawSoftQuads(blobVertices_, viewProj, 1 - std::clamp(env.shadowSoftness, 0.01f, 1.0f));
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

// Expects nine floats per vertex and six vertices per quad, and sets the blending, culling and
// depth writes it needs. It returns with blending on and culling off: DrawShadows puts both back
// for the meshes after it, while the particle pass leaves them to the next Draw.
void SceneRenderer::DrawSoftQuads(const std::vector<float>& vertices, const Mat4& viewProj,
                                  float innerEdge) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    particleProgram_.Use();
    glUniformMatrix4fv(uParticleViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1f(uParticleInnerEdge_, innerEdge);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Shadows and particles use this buffer in turn within a frame. Giving it a new store each
    // time lets the driver keep the old contents for draws still waiting.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kParticleFloats));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawOpaque(const EnvironmentSettings* env, SceneDrawStats& stats) {
    // Copies of one mesh side by side, each run near to far.
    std::sort(opaque_.begin(), opaque_.end(), [](const Sorted& a, const Sorted& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        // Untextured copies go first, as only they can be instanced and a run ends at the first
        // textured copy.
        if (a.textured != b.textured) return b.textured;
        return a.depth < b.depth;
    });
    boundTexture_ = boundVao_ = kUnbound;
    boundShader_ = nullptr;
    singles_.clear();
    // For meshes A, A, A with a texture, then B, the first pass takes two copies of A as one
    // instanced draw. The textured A and then B each form a run of one and go to `singles_`.
    for (size_t from = 0; from < opaque_.size();) {
        size_t to = from + 1;
        while (to < opaque_.size() && opaque_[to].mesh == opaque_[from].mesh &&
               !opaque_[to].textured)
            ++to;
        if (to - from >= 2 && !opaque_[from].textured) {
            DrawInstanced(from, to, env);
            stats.instanced += static_cast<int>(to - from);
            ++stats.drawCalls;
        } else {
            singles_.insert(singles_.end(), opaque_.begin() + static_cast<std::ptrdiff_t>(from),
                            opaque_.begin() + static_cast<std::ptrdiff_t>(to));
        }
        stats.meshes += static_cast<int>(to - from);
        from = to;
    }
    // Near to far, so the depth test spares the pixels hidden behind.
    std::sort(singles_.begin(), singles_.end(),
              [](const Sorted& a, const Sorted& b) { return a.depth < b.depth; });
    for (const Sorted& o : singles_) {
        DrawMesh(*o.renderer, *o.mesh, env);
        ++stats.drawCalls;
    }
}

// Gathers what one object's draw needs, either as uniforms for DrawMesh or as an element of the
// instance buffer. As both paths use it, an object gets the same values drawn alone or in a run.
SceneRenderer::Instance SceneRenderer::Describe(const MeshRenderer& r,
                                                const EnvironmentSettings* env) {
    Mat4 model = r.transform().localToWorldMatrix();
    if (r.displayScale != 1) model = glm::scale(model, Vec3(r.displayScale));
    // The inverse transpose keeps normals square to the surface under uneven scaling: a model
    // stretched by 2 along x has its normals' x halved.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const Material* m = r.sharedMaterial();
    Instance in;
    std::copy_n(glm::value_ptr(model), 16, in.model);
    std::copy_n(glm::value_ptr(normal), 9, in.normal);
    Put(in.color, m ? m->color : Color::White());
    Color tint = r.tint;
    tint.a = std::clamp(tint.a, 0.0f, 1.0f);
    Put(in.tint, tint);
    // The rim takes its colour from the environment and its strength from the material, so both
    // are needed. A rim of 0.5 halves the colour; without one the colour is black.
    const float rim = env && m ? m->rim : 0.0f;
    if (rim > 0)
        Put(in.rim, {env->rimColor.r * rim, env->rimColor.g * rim, env->rimColor.b * rim,
                     std::max(env->rimWidth, 0.01f)});
    else
        Put(in.rim, {0, 0, 0, 1});
    return in;
}

void SceneRenderer::DrawInstanced(size_t from, size_t to, const EnvironmentSettings* env) {
    GpuMesh* gpu = meshes_.Get(*opaque_[from].mesh);
    if (!gpu) return;
    instances_.clear();
    for (size_t i = from; i < to; ++i)
        instances_.push_back(Describe(*opaque_[i].renderer, env));
    // Runs follow one another, so the program is switched for the first of them and later runs
    // change only the array and the instance data.
    if (boundShader_ != &instancedMesh_) {
        instancedMesh_.program.Use();
        boundShader_ = &instancedMesh_;
    }
    glBindVertexArray(gpu->vao);
    boundVao_ = gpu->vao;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    // The array remembers these pointers together with the instance buffer, so one set-up per
    // array is enough. It stays valid because refilling changes the buffer's store and not its
    // name.
    if (!gpu->instanceAttributes) {
        // Locations as the instanced shader reads them: a matrix takes one per column.
        const struct {
            GLuint location;
            GLint count;
            size_t offset;
        } attributes[] = {
            {4, 4, offsetof(Instance, model)},        {5, 4, offsetof(Instance, model) + 16},
            {6, 4, offsetof(Instance, model) + 32},   {7, 4, offsetof(Instance, model) + 48},
            {8, 3, offsetof(Instance, normal)},       {9, 3, offsetof(Instance, normal) + 12},
            {10, 3, offsetof(Instance, normal) + 24}, {11, 4, offsetof(Instance, color)},
            {12, 4, offsetof(Instance, tint)},        {13, 4, offsetof(Instance, rim)}};
        for (const auto& a : attributes) {
            glEnableVertexAttribArray(a.location);
            glVertexAttribPointer(a.location, a.count, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(a.offset));
            // Steps this attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(a.location, 1);
        }
        gpu->instanceAttributes = true;
    }
    // The null is an offset of zero into the index buffer recorded in the vertex array, not a
    // pointer to indices.
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances_.size()));
}

void SceneRenderer::DrawMesh(MeshRenderer& renderer, const Mesh& mesh,
                             const EnvironmentSettings* env) {
    const GpuMesh* gpu = meshes_.Get(mesh);
    if (!gpu) return;
    const Material* m = renderer.sharedMaterial();
    // Decided from the material on each draw, as this method serves both the opaque singles and
    // the see-through list.
    const bool textured = m && !m->texture.empty();
    const MeshShader& shader = textured ? texturedMesh_ : plainMesh_;
    if (&shader != boundShader_) {
        shader.program.Use();
        boundShader_ = &shader;
    }
    // Neighbours in the sorted list often share a texture and a mesh: bind only what changes.
    if (textured) {
        const GLuint texture = textures_.Get(m->texture).id;
        if (texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture_ = texture;
        }
    }
    const Instance in = Describe(renderer, env);
    glUniformMatrix4fv(shader.uModel, 1, GL_FALSE, in.model);
    glUniformMatrix3fv(shader.uNormal, 1, GL_FALSE, in.normal);
    glUniform4fv(shader.uColor, 1, in.color);
    glUniform4fv(shader.uTint, 1, in.tint);
    glUniform4fv(shader.uRim, 1, in.rim);
    if (gpu->vao != boundVao_) {
        glBindVertexArray(gpu->vao);
        boundVao_ = gpu->vao;
    }
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawParticles(const Camera& camera, const RenderRegistry& registry,
                                  const Mat4& viewProj, SceneDrawStats& stats, bool overUi) {
    particleVertices_.clear();
    // Quads are spread along the camera's own right and up, so they face it however it is turned.
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    const Vec2 corners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const Ref<ParticleSystem>& ref : registry.particleSystems()) {
        ParticleSystem* ps = ref.Get();
        // The `overUi` match puts each particle system in just one of the two passes, under the UI
        // or over it.
        if (!ps || ps->overUi != overUi || !ps->isActiveAndEnabled() || ps->particleCount() == 0 ||
            !Visible(camera, ps->entity()))
            continue;
        const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
        const Mat4& toWorld = ps->transform().localToWorldMatrix();
        for (const Particle& p : ps->particles()) {
            // Local particles follow their entity's transform, while the others already hold world
            // positions. The transform moves only the centre, and `size` is used as it stands.
            Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
            float half = p.size * 0.5f;
            // Fade out over the last part of the particle's life.
            float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            // The square keeps a particle strong at first and drops it late: halfway through its
            // life 0.75 of its alpha is left, at nine tenths 0.19. A lifetime of zero counts as
            // fully aged, so such a particle is invisible.
            float alpha = p.color.a * (1.0f - life * life);
            for (const Vec2& c : corners) {
                Vec3 v = centre + (right * c.x + up * c.y) * half;
                particleVertices_.insert(
                    particleVertices_.end(),
                    {v.x, v.y, v.z, c.x, c.y, p.color.r, p.color.g, p.color.b, alpha});
            }
            ++stats.particles;
        }
    }
    if (particleVertices_.empty()) return;
    DrawSoftQuads(particleVertices_, viewProj, kParticleInnerEdge);
}

} // namespace engine::desktop
