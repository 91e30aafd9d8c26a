// Mesh: triangle geometry for the renderer, kept in plain arrays (vertices, triangle indices,
// texture coordinates, normals, tangents, colours) with its bounds. Built-in primitives are
// looked up by name: "cube", "sphere", "capsule", "cylinder", "plane", "quad", "cone", "dome",
// "torus", "prism".
//
// A vertex colour's alpha says how much of it shows instead of the renderer's material colour:
// 0 (and a mesh without colours) shows the material's colour, 1 the vertex's own. So one mesh
// can carry fixed colours in some parts and take the material's in others.
//
// A triangle's front is the side from which its corners run clockwise (x right, y up, looking
// along +z); its normal points out of that side.
//
// Triangle indices always refer to existing vertices: a change that would break that is refused
// with ArgumentOutOfRangeError and leaves the mesh as it was. Per-vertex attributes (uv, normals,
// tangents, colours) are stored as given; a renderer uses one only when its count matches the
// vertices.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    // xyz: the tangent; w: +1 or -1, the handedness of the bitangent.
    const std::vector<Vec4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const Bounds& bounds() const { return bounds_; }
    size_t vertexCount() const { return vertices_.size(); }

    // Refused when the current triangles use a vertex the new list lacks.
    void SetVertices(std::vector<Vec3> vertices);
    // Refused unless the count is a multiple of three and every index names a vertex.
    // Recomputes the bounds.
    void SetTriangles(std::vector<int> triangles);
    void SetUV(std::vector<Vec2> uv) { uv_ = std::move(uv); }
    void SetNormals(std::vector<Vec3> normals) { normals_ = std::move(normals); }
    void SetTangents(std::vector<Vec4> tangents) { tangents_ = std::move(tangents); }
    void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    // Drops all geometry.
    void Clear();

    // The box around every vertex (a zero box at the origin when there are none).
    void RecalculateBounds();
    // Per-vertex normals from the triangles, each face weighted by its area.
    void RecalculateNormals();
    // Per-vertex tangents from the normals and texture coordinates. Without usable texture
    // coordinates (or normals) each tangent is any unit vector perpendicular to its normal.
    void RecalculateTangents();

    // The same shape with fewer triangles, for when it shows small on screen; null when there
    // is none (a cube has nothing to spare). The round built-ins and the models have one; a
    // change of vertices or triangles drops it.
    const std::shared_ptr<Mesh>& simpler() const { return simpler_; }
    void SetSimpler(std::shared_ptr<Mesh> simpler) { simpler_ = std::move(simpler); }
    // Sides around of a round built-in's simpler version made with `segments` sides.
    static int SimplerSegments(int segments);

    // A copy with its own arrays.
    std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

    // The built-in mesh of that name (case ignored), shared by every user, or null.
    // Sizes: cube 1 x 1 x 1; sphere diameter 1; capsule and cylinder height 2, diameter 1,
    // along y; plane 10 x 10 in x/z facing +y; quad 1 x 1 in x/y facing -z; cone 1 x 1 x 1,
    // tip up; dome a half sphere of diameter 1 on its flat side (height 0.5); torus a ring
    // of outer diameter 1 and thickness 0.25 lying in x/z; prism a roof 1 x 1 x 1 whose ridge
    // runs along x at the top. All centred.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);
    // A fresh copy of the built-in of that name, the round ones (sphere, capsule, cylinder,
    // cone, dome, torus) made with `segments` sides around (at least 3; 0 for the usual 24),
    // or null for an unknown name.
    static std::shared_ptr<Mesh> BuildPrimitive(std::string_view name, int segments);
    static const std::vector<std::string>& PrimitiveNames();

private:
    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vec2> uv_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Color> colors_;
    Bounds bounds_;
    std::shared_ptr<Mesh> simpler_;
};

} // namespace engine
