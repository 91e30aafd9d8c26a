// MeshRenderer: draws its entity's mesh (the MeshFilter's, or the built-in or model named in its
// own "mesh" field) with a material. `sharedMaterial` is the material as assigned, shared with
// every renderer that uses it; `material()` gives this renderer its own copy, made on first access.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    bool castShadows = true;
    bool receiveShadows = true;
    // For effects that must leave shared materials and transforms alone (a hit flash, a pop):
    // the colour drawn is the material's with `tint` mixed over it by the tint's alpha, and the
    // mesh is drawn `displayScale` times its size about the entity's origin. bounds() and
    // physics do not see either.
    Color tint = Color::Clear();
    float displayScale = 1;
    // The material's colour with the tint mixed in (alpha kept).
    Color drawColor() const;
    // The soft round shadow it casts on the ground (metres; 0: none), under its entity. Drawn
    // where the scene's environment gives shadows a colour; it shrinks and fades as the mesh's
    // lowest point rises above the ground. A character shows one on its body's renderer.
    float shadowRadius = 0;

    Material* sharedMaterial() const { return sharedMaterial_.Get(); }
    void SetSharedMaterial(Material* material) { sharedMaterial_ = Ref<Material>(material); }
    // This renderer's own material. The first call copies the shared material (a plain white
    // one when there is none) and makes the copy the shared material; later calls return that
    // copy until another material is assigned. The copy lives as long as the renderer.
    Material& material();
    // Assigning is the same as assigning the shared material: no copy is made.
    void SetMaterial(Material* material) { SetSharedMaterial(material); }

    // The mesh drawn: the MeshFilter's on this entity if it has one, else its own (a built-in
    // or a model's, as authored, or one set here).
    const Mesh* drawMesh() const;
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    // World-space box around the drawn mesh (a zero box at the entity's position without one).
    Bounds bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    HG_REFLECTED(MeshRenderer);
    Ref<Material> sharedMaterial_;
    std::unique_ptr<Material> instance_;
    std::shared_ptr<Mesh> mesh_;
};

} // namespace engine
