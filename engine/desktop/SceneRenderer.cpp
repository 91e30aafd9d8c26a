#include "engine/desktop/SceneRenderer.h"

#include "engine/core/Entity.h"
#include "engine/desktop/Shaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine::desktop {

namespace {

constexpr int kParticleFloats = 9; // position 3, corner 2, colour 4

bool Visible(const Camera& camera, const Entity& e) {
    int layer = e.layer();
    return layer < 0 || layer > 31 || ((camera.cullingMask >> layer) & 1u) != 0;
}

} // namespace

SceneRenderer::SceneRenderer(const GlInfo& gl, GpuMeshCache& meshes, TextureCache& textures)
    : meshes_(meshes), textures_(textures),
      meshProgram_(gl, "mesh", shaders::kMeshVertex, shaders::kMeshFragment),
      particleProgram_(gl, "particle", shaders::kParticleVertex, shaders::kParticleFragment) {
    uModel_ = meshProgram_.Uniform("uModel");
    uViewProj_ = meshProgram_.Uniform("uViewProjection");
    uNormal_ = meshProgram_.Uniform("uNormalMatrix");
    uColor_ = meshProgram_.Uniform("uColor");
    uLightDir_ = meshProgram_.Uniform("uLightDirection");
    uLightColor_ = meshProgram_.Uniform("uLightColor");
    uAmbient_ = meshProgram_.Uniform("uAmbient");
    uTexture_ = meshProgram_.Uniform("uTexture");
    uParticleViewProj_ = particleProgram_.Uniform("uViewProjection");

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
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
    opaque_.reserve(1024);
    transparent_.reserve(256);
    particleVertices_.reserve(6 * kParticleFloats * 1024);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
}

SceneRenderer::Lighting SceneRenderer::LightingOf(const RenderRegistry& registry) {
    for (const Ref<Light>& ref : registry.lights()) {
        Light* l = ref.Get();
        if (!l || !l->isActiveAndEnabled()) continue;
        Lighting out;
        Vec3 d = l->direction();
        out.direction = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, -1, 0);
        out.color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        out.ambient = Vec3(l->ambient.r, l->ambient.g, l->ambient.b);
        return out;
    }
    return {};
}

void SceneRenderer::Draw(const Camera& camera, const RenderRegistry& registry,
                         SceneDrawStats& stats) {
    const Rect r = camera.pixelRect();
    if (r.width < 1 || r.height < 1) return;
    const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    const GLsizei w = static_cast<GLsizei>(r.width), h = static_cast<GLsizei>(r.height);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
        const Color& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == Camera::ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const Mat4 view = camera.worldToCameraMatrix();
    const Mat4 viewProj = camera.projectionMatrix() * view;
    const Lighting light = LightingOf(registry);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise as seen by the camera.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    meshProgram_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light.direction));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(light.color));
    glUniform3fv(uAmbient_, 1, glm::value_ptr(light.ambient));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);

    opaque_.clear();
    transparent_.clear();
    for (const Ref<MeshRenderer>& ref : registry.renderers()) {
        MeshRenderer* mr = ref.Get();
        if (!mr || !mr->isActiveAndEnabled() || !Visible(camera, mr->entity())) continue;
        const Material* m = mr->sharedMaterial();
        Color color = m ? m->color : Color::White();
        if (color.a <= 0) continue;
        float depth = (view * Vec4(mr->transform().position(), 1)).z;
        (color.a < 0.999f ? transparent_ : opaque_).push_back({depth, mr});
    }
    // Near to far, so the depth test spares the pixels hidden behind.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Sorted& a, const Sorted& b) { return a.depth < b.depth; });
    for (const Sorted& o : opaque_) {
        DrawMesh(*o.renderer, o.renderer->drawColor());
        ++stats.meshes;
    }
    if (!transparent_.empty()) {
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const Sorted& a, const Sorted& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Sorted& t : transparent_) {
            DrawMesh(*t.renderer, t.renderer->drawColor());
            ++stats.transparentMeshes;
        }
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    DrawParticles(camera, registry, viewProj, stats, false);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawOverUi(const Camera& camera, const RenderRegistry& registry,
                               SceneDrawStats& stats) {
    const Rect px = camera.pixelRect();
    glViewport(static_cast<GLint>(px.x), static_cast<GLint>(px.y), static_cast<GLsizei>(px.width),
               static_cast<GLsizei>(px.height));
    glDisable(GL_DEPTH_TEST);
    DrawParticles(camera, registry, camera.projectionMatrix() * camera.worldToCameraMatrix(), stats,
                  true);
}

void SceneRenderer::DrawMesh(MeshRenderer& renderer, const Color& color) {
    const Mesh* mesh = renderer.drawMesh();
    if (!mesh) return;
    const GpuMesh* gpu = meshes_.Get(*mesh);
    if (!gpu) return;
    Mat4 model = renderer.transform().localToWorldMatrix();
    if (renderer.displayScale != 1) model = glm::scale(model, Vec3(renderer.displayScale));
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    const Material* m = renderer.sharedMaterial();
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m ? m->texture : std::string()).id);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawParticles(const Camera& camera, const RenderRegistry& registry,
                                  const Mat4& viewProj, SceneDrawStats& stats, bool overUi) {
    particleVertices_.clear();
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    const Vec2 corners[6] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const Ref<ParticleSystem>& ref : registry.particleSystems()) {
        ParticleSystem* ps = ref.Get();
        if (!ps || ps->overUi != overUi || !ps->isActiveAndEnabled() || ps->particleCount() == 0 ||
            !Visible(camera, ps->entity()))
            continue;
        const bool local = ps->simulationSpace == ParticleSystem::SimulationSpace::Local;
        const Mat4& toWorld = ps->transform().localToWorldMatrix();
        for (const Particle& p : ps->particles()) {
            Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1)) : p.position;
            float half = p.size * 0.5f;
            // Fade out over the last part of the particle's life.
            float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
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
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    particleProgram_.Use();
    glUniformMatrix4fv(uParticleViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size() / kParticleFloats));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace engine::desktop
