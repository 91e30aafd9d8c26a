/*
 * Loads a filter's mesh from authored data and switches between a shared mesh and a private copy.
 * ownsMesh_ records which of the two mesh_ holds: SetSharedMesh clears it, and the first call of
 * mesh() clones and sets it.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Model.h"

HG_COMPONENT(engine::MeshFilter) {
    // Both keys reach the same member.
    t.Field("mesh", &engine::MeshFilter::mesh_);
    t.Field("sharedMesh", &engine::MeshFilter::mesh_);
}

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsMesh_ = false;
}

Mesh& MeshFilter::mesh() {
    // The null test covers a filter whose own mesh has since been emptied, so the dereference
    // below always has a target.
    if (!ownsMesh_ || !mesh_) {
        mesh_ = mesh_ ? mesh_->Clone() : std::make_shared<Mesh>();
        ownsMesh_ = true;
    }
    return *mesh_;
}

void FieldCodec<std::shared_ptr<Mesh>>::Load(std::shared_ptr<Mesh>& out, const nlohmann::json& j,
                                             LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string())
        ctx.Fail("expected the name of a built-in mesh or a \"@model\", got " + JsonKind(j));
    std::string name = j.get<std::string>();
    // A lone "@" names no model; it falls through to the built-in lookup and is refused there.
    if (name.size() > 1 && name[0] == '@') {
        // The cast also gives null for an asset of another type, so that gets the same message.
        auto* model = dynamic_cast<Model*>(ctx.FindAsset(name.substr(1)));
        if (!model) ctx.Fail("no model named \"" + name.substr(1) + "\"");
        try {
            out = model->mesh();
        } catch (const LoadError& e) {
            ctx.Fail(e.what());
        }
        return;
    }
    out = Mesh::Primitive(name);
    if (!out) {
        std::string known;
        for (const auto& n : Mesh::PrimitiveNames())
            known += (known.empty() ? "" : ", ") + n;
        ctx.Fail("no built-in mesh named \"" + name + "\" (there are: " + known + ")");
    }
}

} // namespace engine
