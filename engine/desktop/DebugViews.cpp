/*
 * Redraws the scene's meshes with one small shader that shows normals or depth in place of
 * lighting. Draw clears the camera's rectangle, sets the values shared by the view, then goes
 * through the registry and draws each visible mesh from the GPU cache.
 */
#include "engine/desktop/DebugViews.h"

#include "engine/core/Entity.h"
#include "engine/desktop/GpuMeshCache.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::desktop {

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out float vDistance;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vDistance = (uView * world).z; // camera space looks along +z
    gl_Position = uViewProjection * world;
}
)";

// Normals run from -1 to 1 and are moved to 0 to 1: straight up (0, 1, 0) becomes (0.5, 1, 0.5).
// For depth, 15 metres with a range of 60 gives a grey of 0.75, and anything beyond the range
// stays black.
constexpr const char* kFragment = R"(
in vec3 vNormal;
in float vDistance;
uniform int uMode; // 1 normals, 2 depth
uniform float uRange;
out vec4 fragColor;
void main() {
    if (uMode == 1) {
        fragColor = vec4(normalize(vNormal) * 0.5 + 0.5, 1.0);
    } else {
        float d = 1.0 - clamp(vDistance / uRange, 0.0, 1.0);
        fragColor = vec4(vec3(d), 1.0);
    }
}
)";

} // namespace

DebugViews::DebugViews(const GlInfo& gl, GpuMeshCache& meshes)
    : meshes_(meshes), program_(gl, "debug view", kVertex, kFragment) {
    uModel_ = program_.Uniform("uModel");
    uViewProj_ = program_.Uniform("uViewProjection");
    uNormalMatrix_ = program_.Uniform("uNormalMatrix");
    uMode_ = program_.Uniform("uMode");
    uView_ = program_.Uniform("uView");
    uRange_ = program_.Uniform("uRange");
}

void DebugViews::Draw(const Camera& camera, const RenderRegistry& registry, SceneView view) {
    const Rect r = camera.pixelRect();
    // Lit has no mode in this shader, and an empty rectangle has nothing to draw.
    if (r.width < 1 || r.height < 1 || view == SceneView::Lit) return;
    glViewport(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
               static_cast<GLsizei>(r.height));
    // glClear ignores the viewport but obeys the scissor, so without this the clear would wipe
    // other cameras' parts.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(r.x), static_cast<GLint>(r.y), static_cast<GLsizei>(r.width),
              static_cast<GLsizei>(r.height));
    // Clearing depth also needs depth writes on; an earlier pass may have left them off.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of each triangle are drawn, so meshes seen from behind still show.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    const Mat4 v = camera.worldToCameraMatrix();
    const Mat4 viewProj = camera.projectionMatrix() * v;
    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(v));
    glUniform1i(uMode_, view == SceneView::Normals ? 1 : 2);
    glUniform1f(uRange_, depthRange);
    for (const Ref<MeshRenderer>& ref : registry.renderers()) {
        MeshRenderer* mr = ref.Get();
        if (!mr || !mr->isActiveAndEnabled()) continue;
        const int layer = mr->entity().layer();
        // Layer 5 is drawn when bit 5 of the mask is set. A layer outside 0 to 31 has no bit, so
        // it skips the test and is drawn.
        if (layer >= 0 && layer <= 31 && ((camera.cullingMask >> layer) & 1u) == 0) continue;
        const Mesh* mesh = mr->drawMesh();
        const GpuMesh* gpu = mesh ? meshes_.Get(*mesh) : nullptr;
        if (!gpu) continue;
        const Mat4& model = mr->transform().localToWorldMatrix();
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale,
        // where the model matrix itself would tilt them.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normal));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // Depth, culling and blending stay as set above; later passes must set what they need.
    glDisable(GL_SCISSOR_TEST);
}

} // namespace engine::desktop
