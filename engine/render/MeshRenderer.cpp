/*
 * Keeps a renderer listed in the world's RenderRegistry while it is enabled, and answers what to
 * draw: which mesh, in which colour, inside which world box. Mesh and material are looked up on
 * each call, so a newly assigned one counts at once. Of these queries material() alone changes
 * state, putting a private copy in place of the shared material.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>

HG_COMPONENT(engine::MeshRenderer) {
    using engine::MeshRenderer;
    // Both keys fill the same member, so data may use either name.
    t.Field("material", &MeshRenderer::sharedMaterial_);
    t.Field("sharedMaterial", &MeshRenderer::sharedMaterial_);
    t.Field("mesh", &MeshRenderer::mesh_);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
    t.Field("shadowRadius", &MeshRenderer::shadowRadius);
}

namespace engine {

void MeshRenderer::OnEnable() {
    world().System<RenderRegistry>().Add(*this);
}
void MeshRenderer::OnDisable() {
    world().System<RenderRegistry>().Remove(*this);
}

// The own copy ends with the renderer, not whenever its memory goes.
void MeshRenderer::OnDestroy() {
    instance_.reset();
}

Material& MeshRenderer::material() {
    // The copy counts only while it is still the assigned material. After another is assigned, the
    // next call replaces instance_, which destroys the old copy and ends any reference to it.
    if (instance_ && sharedMaterial_.Get() == instance_.get()) return *instance_;
    if (Material* shared = sharedMaterial_.Get()) {
        instance_ = shared->Instantiate();
    } else {
        Material plain;
        plain.SetName("Default");
        instance_ = plain.Instantiate();
    }
    sharedMaterial_ = Ref<Material>(instance_.get());
    return *instance_;
}

Color MeshRenderer::drawColor() const {
    const Material* m = sharedMaterial();
    const Color base = m ? m->color : Color::White();
    if (tint.a <= 0) return base;
    // A white tint of alpha 0.25 over a black base gives 0.25 in each colour channel.
    Color c = Color::Lerp(base, tint, std::min(tint.a, 1.0f));
    c.a = base.a;
    return c;
}

const Mesh* MeshRenderer::drawMesh() const {
    // A filter that has no mesh falls through to the renderer's own.
    if (const MeshFilter* filter = GetComponent<MeshFilter>())
        if (filter->sharedMesh()) return filter->sharedMesh().get();
    return mesh_.get();
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = drawMesh();
    const Transform& t = transform();
    if (!m) return Bounds{t.position(), Vec3(0)};
    const Mat4& toWorld = t.localToWorldMatrix();
    Vec3 lo = m->bounds().min(), hi = m->bounds().max();
    // Starting from a real corner keeps the world's origin out of the box.
    Bounds out{Vec3(toWorld * Vec4(lo, 1)), Vec3(0)};
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis: 5 (binary 101) takes hi.x, lo.y, hi.z. All eight are
        // needed, as a turn can make any of them outermost.
        Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        out.Encapsulate(Vec3(toWorld * Vec4(corner, 1)));
    }
    return out;
}

} // namespace engine
