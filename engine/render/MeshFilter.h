// MeshFilter: the mesh an entity shows. Authored by the name of a built-in mesh
// ("mesh": "capsule") or of a model ("mesh": "@GruntLook"), or given a mesh made at run time
// (SetSharedMesh).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    // The mesh as given, shared with whoever else holds it (may be null).
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own mesh: on first use a copy of the shared one (or an empty mesh), so
    // changes to it touch no one else.
    Mesh& mesh();

private:
    HG_REFLECTED(MeshFilter);
    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

// A built-in mesh by name, or a model's mesh by "@name", in authored data.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Load(std::shared_ptr<Mesh>& out, const nlohmann::json& j, LoadContext& ctx);
};

} // namespace engine
