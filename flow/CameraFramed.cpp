/*
 * Turns a marked box, and on request the bounds of the renderers on and below the entity, into
 * corner points appended to the caller's list. Each box adds eight points, and nothing already in
 * the list is cleared.
 */
#include "flow/CameraFramed.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

HG_COMPONENT(CameraFramed) {
    t.Field("center", &CameraFramed::center);
    t.Field("size", &CameraFramed::size);
    t.Field("includeRenderers", &CameraFramed::includeRenderers);
}

namespace {
void AppendBox(std::vector<engine::Vec3>& out, const engine::Vec3& lo, const engine::Vec3& hi,
               const engine::Mat4* toWorld) {
    for (int c = 0; c < 8; ++c) {
        // Bits 0, 1 and 2 of c choose high or low for x, y and z: c = 5 gives (hi.x, lo.y, hi.z).
        const engine::Vec3 p((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
        out.push_back(toWorld ? engine::Vec3(*toWorld * engine::Vec4(p, 1)) : p);
    }
}
} // namespace

void CameraFramed::AppendCorners(std::vector<engine::Vec3>& out) const {
    const engine::Mat4 toWorld = transform().localToWorldMatrix();
    AppendBox(out, center - size * 0.5f, center + size * 0.5f, &toWorld);
    if (!includeRenderers) return;
    std::vector<engine::MeshRenderer*> renderers;
    entity().GetComponentsInChildren(renderers);
    for (const engine::MeshRenderer* r : renderers) {
        const engine::Bounds b = r->bounds();
        // Renderer bounds are taken as world space already, hence no matrix.
        AppendBox(out, b.min(), b.max(), nullptr);
    }
}
