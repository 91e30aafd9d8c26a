// Level geometry collected for a bake, in world space: walkable and blocking triangles, and
// obstacle volumes that carve the mesh wherever they stand.
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

// A vertical prism: a convex footprint on the ground plane (x, z) between two heights.
struct NavMeshVolume {
    std::vector<Vec2> footprint; // convex, (x, z)
    float minY = 0;
    float maxY = 0;
};

struct NavMeshGeometry {
    std::vector<float> vertices;         // x, y, z per vertex
    std::vector<int> triangles;          // three vertex indices each
    std::vector<unsigned char> walkable; // per triangle: 1 walkable ground, 0 blocking only
    std::vector<NavMeshVolume> volumes;

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool HasWalkable() const;

    // A box of `size` around `center`, both in the local space of `toWorld`. Each face winds
    // outwards whatever the transform (a mirrored one included). An obstacle box also adds
    // its footprint as a carving volume.
    void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool walkableBox);
    // Triangles given as three world-space corners each. Walkable faces are those whose
    // (b - a) × (c - a) points up: counter-clockwise seen from above.
    void AddTriangles(const Vec3* corners, size_t cornerCount, bool walkableTriangles);
    void Clear();
};

} // namespace engine
