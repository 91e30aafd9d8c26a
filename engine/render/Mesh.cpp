/*
 * Checks and stores a mesh's arrays and derives bounds, normals and tangents from them. Both
 * checked setters test the whole input before they assign, which lets the derived passes index
 * vertices through the triangles without checks of their own. Fill a mesh in order: vertices,
 * triangles, then normals and texture coordinates, with tangents computed last because they draw
 * on all of these. Normals and tangents are not refreshed when the shape changes later.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Errors.h"

#include <cmath>

namespace engine {

namespace {
std::string MeshLabel(const std::string& name) {
    return name.empty() ? "a mesh" : "mesh \"" + name + "\"";
}
} // namespace

// Leaves the bounds as they were; SetTriangles or RecalculateBounds brings them up to date. To
// shrink a mesh, replace its triangles first: while index 23 is in use, a list of 4 vertices is
// refused.
void Mesh::SetVertices(std::vector<Vec3> vertices) {
    for (int index : triangles_)
        if (static_cast<size_t>(index) >= vertices.size())
            throw ArgumentOutOfRangeError(
                "Cannot give " + MeshLabel(name_) + " " + std::to_string(vertices.size()) +
                " vertices: its triangles use vertex " + std::to_string(index) +
                " (set the triangles first, or Clear the mesh)");
    vertices_ = std::move(vertices);
    simpler_ = nullptr; // it no longer shows this shape
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0)
        throw ArgumentOutOfRangeError("Cannot give " + MeshLabel(name_) + " " +
                                      std::to_string(triangles.size()) +
                                      " triangle indices: the count must be a multiple of 3");
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices_.size())
            throw ArgumentOutOfRangeError("Cannot give " + MeshLabel(name_) + " triangle index " +
                                          std::to_string(triangles[i]) + " (at " +
                                          std::to_string(i) + "): it has " +
                                          std::to_string(vertices_.size()) + " vertices");
    triangles_ = std::move(triangles);
    simpler_ = nullptr;
    RecalculateBounds();
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    uv_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    bounds_ = Bounds{};
    simpler_ = nullptr;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Start from a real vertex: starting from zero would stretch the box to the origin.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::MinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vec3& v : n) {
        float len = glm::length(v);
        // A vertex in no triangle, or one whose faces cancel out, gets a zero normal instead of a
        // division by zero.
        v = len > 1e-12f ? v / len : Vec3(0);
    }
    normals_ = std::move(n);
}

namespace {
Vec3 AnyPerpendicular(const Vec3& n) {
    // Cross with the x axis unless n runs close to it, where the product would nearly vanish. For
    // n = (0, 0, -1) the result is (0, 1, 0); a zero n falls back to (1, 0, 0).
    Vec3 axis = std::abs(n.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 t = glm::cross(axis, n);
    float len = glm::length(t);
    return len > 1e-12f ? t / len : Vec3(1, 0, 0);
}
} // namespace

void Mesh::RecalculateTangents() {
    const size_t count = vertices_.size();
    std::vector<Vec4> out(count, Vec4(1, 0, 0, 1));
    const bool haveNormals = normals_.size() == count;
    const bool haveUV = uv_.size() == count;
    std::vector<Vec3> tan(count, Vec3(0)), bit(count, Vec3(0));
    if (haveUV) {
        for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
            int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
            Vec3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
            Vec2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
            float det = d1.x * d2.y - d2.x * d1.y;
            // Texture coordinates that coincide or lie on one line give no direction to solve for,
            // so the triangle adds nothing.
            if (std::abs(det) < 1e-12f) continue;
            float r = 1.0f / det;
            // Solves for the directions in which u and v grow. With edges (0,1,0) and (1,1,0) and
            // uv steps (0,1) and (1,1), det is -1, s is (1,0,0) and u is (0,1,0).
            Vec3 s = (e1 * d2.y - e2 * d1.y) * r;
            Vec3 u = (e2 * d1.x - e1 * d2.x) * r;
            for (int i : {a, b, c}) {
                tan[i] += s;
                bit[i] += u;
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        Vec3 n = haveNormals ? normals_[i] : Vec3(0, 0, -1);
        Vec3 t = tan[i] - n * glm::dot(n, tan[i]); // Gram-Schmidt
        float len = glm::length(t);
        t = len > 1e-12f ? t / len : AnyPerpendicular(n);
        // With no bitangent gathered the dot product is 0 and the sign stays +1.
        float w = glm::dot(glm::cross(n, t), bit[i]) < 0 ? -1.0f : 1.0f;
        out[i] = Vec4(t, w);
    }
    tangents_ = std::move(out);
}

} // namespace engine
