/*
 * Bakes a model's parts into one mesh, plus a simpler mesh when at least one part has a simpler
 * form. Model::mesh() checks each part, finds its source mesh (building nested models by
 * recursion), and has Place append the transformed vertices to shared arrays, which Finish turns
 * into a Mesh. The result is cached in mesh_, while building_ marks a build under way so that a
 * cycle is caught. Errors leave as LoadError with the path of the part at fault.
 */
#include "engine/render/Model.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

HG_RECORD(engine::ModelPart) {
    using engine::ModelPart;
    t.Field("mesh", &ModelPart::mesh);
    t.Field("model", &ModelPart::model);
    t.Field("segments", &ModelPart::segments);
    t.Field("position", &ModelPart::position);
    t.Field("rotation", &ModelPart::rotation);
    t.Field("scale", &ModelPart::scale);
    t.Field("color", &ModelPart::color);
    t.Field("mirror", &ModelPart::mirror);
}

HG_ASSET(engine::Model) {
    t.Field("parts", &engine::Model::parts);
}

namespace engine {

namespace {

// A model's file is named after it (every asset's name is its file stem).
LoadError PartError(const std::string& model, size_t part, const std::string& field,
                    const std::string& problem) {
    return LoadError(model + ".json", "/parts/" + std::to_string(part) + field,
                     "the model \"" + model + "\": " + problem);
}

std::string KnownMeshes() {
    std::string known;
    for (const auto& n : Mesh::PrimitiveNames())
        known += (known.empty() ? "" : ", ") + n;
    return known;
}

struct Arrays {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<Color> c;
    std::vector<int> tri;
};

void Place(Arrays& out, const Mesh& mesh, const Mat4& place, const Color& partColor) {
    const glm::mat3 linear(place);
    // The inverse transpose keeps normals at right angles to their faces when a part is scaled
    // unevenly; the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirror turns the faces inside out unless their corners are run the other way round.
    const bool flip = glm::determinant(linear) < 0;
    // Triangle indices count from the mesh's own first vertex, so they are shifted past what is
    // already in `out`: with 24 vertices there, index 0 becomes 24.
    const int base = static_cast<int>(out.v.size());
    const auto& verts = mesh.vertices();
    // An attribute is used only when it has one entry per vertex. Otherwise every vertex gets a
    // default, which keeps the output arrays equally long.
    const bool haveNormals = mesh.normals().size() == verts.size();
    const bool haveUv = mesh.uv().size() == verts.size();
    const bool haveColors = mesh.colors().size() == verts.size();
    for (size_t i = 0; i < verts.size(); ++i) {
        out.v.push_back(Vec3(place * Vec4(verts[i], 1)));
        Vec3 normal = haveNormals ? normalMatrix * mesh.normals()[i] : Vec3(0, 1, 0);
        float len = glm::length(normal);
        // A zero or not-a-number length fails this test and gives straight up instead of a bad
        // division.
        out.n.push_back(len > 1e-12f ? normal / len : Vec3(0, 1, 0));
        out.uv.push_back(haveUv ? mesh.uv()[i] : Vec2(0));
        // A nested model's own colours stay; the part's colour fills what had none.
        Color own = haveColors ? mesh.colors()[i] : Color::Clear();
        out.c.push_back(own.a > 0 ? own : partColor);
    }
    const auto& tri = mesh.triangles();
    for (size_t t = 0; t + 2 < tri.size(); t += 3) {
        if (flip)
            out.tri.insert(out.tri.end(), {base + tri[t], base + tri[t + 2], base + tri[t + 1]});
        else
            out.tri.insert(out.tri.end(), {base + tri[t], base + tri[t + 1], base + tri[t + 2]});
    }
}

// Moves the arrays out, so `a` is spent afterwards.
std::shared_ptr<Mesh> Finish(const std::string& name, Arrays& a) {
    auto built = std::make_shared<Mesh>(name);
    built->SetVertices(std::move(a.v));
    built->SetTriangles(std::move(a.tri));
    built->SetNormals(std::move(a.n));
    built->SetUV(std::move(a.uv));
    built->SetColors(std::move(a.c));
    return built;
}

} // namespace

const std::shared_ptr<Mesh>& Model::mesh() {
    // Once built, the mesh is kept: later changes to `parts` do not show.
    if (mesh_) return mesh_;
    // If A holds B and B holds A, the second entry into A finds its flag still set and stops here
    // instead of recursing without end.
    if (building_)
        throw LoadError(name() + ".json", "/parts",
                        "the model \"" + name() + "\" contains itself through its parts");
    building_ = true;
    try {
        // The full model, and a simpler one from its parts' simpler versions.
        Arrays full, simple;
        bool simplified = false;
        for (size_t i = 0; i < parts.size(); ++i) {
            const ModelPart& p = parts[i];
            std::shared_ptr<Mesh> source, simpler;
            // True when both are missing or both are given; exactly one must be set.
            if (p.mesh.empty() == !p.model)
                throw PartError(name(), i, "",
                                p.model ? "a part has a \"mesh\" or a \"model\", not both"
                                        : "a part needs a \"mesh\" (a built-in) or a \"model\"");
            if (p.model) {
                // A fault inside the nested model is reported under that model's name and part,
                // since its own mesh() throws.
                source = p.model->mesh();
                simpler = source->simpler();
            } else {
                source = p.segments > 0 ? Mesh::BuildPrimitive(p.mesh, p.segments)
                                        : Mesh::Primitive(p.mesh);
                if (!source)
                    throw PartError(name(), i, "/mesh",
                                    "no built-in mesh named \"" + p.mesh +
                                        "\" (there are: " + KnownMeshes() + ")");
                simpler = p.segments > 0
                              ? Mesh::BuildPrimitive(p.mesh, Mesh::SimplerSegments(p.segments))
                              : source->simpler();
                // A version with as many triangles or more saves nothing, so it is dropped.
                if (simpler && simpler->triangles().size() >= source->triangles().size())
                    simpler = nullptr;
            }
            if (simpler) simplified = true;
            // A part with no simpler form goes into the simple model in full, so that model lacks
            // no part.
            const Mesh& low = simpler ? *simpler : *source;
            // Read from the right: scale, then turn, then move.
            Mat4 place = glm::translate(Mat4(1), p.position) *
                         glm::mat4_cast(QuatFromEuler(p.rotation)) * glm::scale(Mat4(1), p.scale);
            // The reflection comes last, so it acts across the model's x = 0 and not the part's
            // own centre: a part at x = 2 gets its twin at x = -2.
            const Mat4 mirrored = glm::scale(Mat4(1), Vec3(-1, 1, 1)) * place;
            Place(full, *source, place, p.color);
            Place(simple, low, place, p.color);
            if (p.mirror) {
                Place(full, *source, mirrored, p.color);
                Place(simple, low, mirrored, p.color);
            }
        }
        mesh_ = Finish(name(), full);
        if (simplified) mesh_->SetSimpler(Finish(name() + " (simpler)", simple));
    } catch (...) {
        // Without this reset, a later call after a failure would wrongly report a cycle.
        building_ = false;
        throw;
    }
    building_ = false;
    return mesh_;
}

void Model::OnLoaded() {
    // Built at load, so a broken model is reported even when nothing shows it yet.
    mesh();
}

} // namespace engine
