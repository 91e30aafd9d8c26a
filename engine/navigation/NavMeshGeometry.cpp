/*
 * Collects level geometry as a flat triangle list with one walkable flag per triangle, plus
 * upright volumes for blocking boxes. Boxes and loose triangles append to the same arrays, so each
 * call offsets its indices by the vertices already present. A blocking box goes in twice: as solid
 * triangles, and as a convex ground footprint with a height range.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <algorithm>

namespace engine {

namespace {

// Positive when o, a, b turn left: (0,0), (1,0), (1,1) gives 1. Collinear points give 0.
float Cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull of a few points, counter-clockwise; fewer than 3 points when they are collinear.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
    // Sorting puts equal points side by side, which std::unique needs; an upright box's eight
    // corners collapse to four this way.
    std::sort(p.begin(), p.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    // Builds the lower chain from left to right, dropping points that do not make a left turn.
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p[i]) <= 1e-9f)
            --k;
        hull[k++] = p[i];
    }
    // Walks back for the upper chain, starting at the second-last point because i drops before the
    // body runs. The bound t keeps the lower chain from being popped.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross2(hull[k - 2], hull[k - 1], p[i]) <= 1e-9f)
            --k;
        hull[k++] = p[i];
    }
    // The upper chain ends on the starting point again, so that repeat is cut off.
    hull.resize(k - 1);
    return hull;
}

Vec3 CornerSign(int i) {
    // Bits 0, 1 and 2 of the index choose the side on x, y and z: 5 is binary 101, giving (1, -1,
    // 1).
    return Vec3((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
}

} // namespace

bool NavMeshGeometry::HasWalkable() const {
    return std::find(walkable.begin(), walkable.end(), 1) != walkable.end();
}

void NavMeshGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size,
                             bool walkableBox) {
    const Vec3 half = size * 0.5f;
    const int base = vertexCount();
    Vec3 world[8];
    for (int i = 0; i < 8; ++i) {
        world[i] = Vec3(toWorld * Vec4(center + CornerSign(i) * half, 1.0f));
        vertices.insert(vertices.end(), {world[i].x, world[i].y, world[i].z});
    }
    // A mirroring transform turns every face inside out; wind the other way to compensate.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0;
    for (int axis = 0; axis < 3; ++axis) {
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            // The face's corners in order round it.
            int q[4];
            const int cycle[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                q[k] = (side << axis) | (cycle[k][0] << b) | (cycle[k][1] << c);
            Vec3 outward(0);
            outward[axis] = side ? 1.f : -1.f;
            Vec3 n = glm::cross(CornerSign(q[1]) - CornerSign(q[0]),
                                CornerSign(q[2]) - CornerSign(q[0]));
            // Swapping two opposite corners reverses the winding. The top face (axis 1, side 1)
            // has corners 2, 6, 7, 3 and normal (0, 4, 0), already outward, so it is swapped only
            // under mirroring. A downward winding there would fail the slope test for walkable
            // ground.
            if ((glm::dot(n, outward) < 0) != mirrored) std::swap(q[1], q[3]);
            triangles.insert(triangles.end(), {base + q[0], base + q[1], base + q[2], base + q[0],
                                               base + q[2], base + q[3]});
            walkable.insert(walkable.end(), 2, walkableBox ? 1 : 0);
        }
    }
    if (walkableBox) return;
    std::vector<Vec2> ground;
    ground.reserve(8);
    NavMeshVolume volume;
    volume.minY = volume.maxY = world[0].y;
    for (const Vec3& w : world) {
        ground.emplace_back(w.x, w.z);
        volume.minY = std::min(volume.minY, w.y);
        volume.maxY = std::max(volume.maxY, w.y);
    }
    volume.footprint = ConvexHull(std::move(ground));
    // A box with no thickness seen from above has no area to carve, so it adds no volume, though
    // its triangles stay.
    if (volume.footprint.size() >= 3) volumes.push_back(std::move(volume));
}

void NavMeshGeometry::AddTriangles(const Vec3* corners, size_t cornerCount,
                                   bool walkableTriangles) {
    // Leftover corners are ignored: 7 corners make 2 triangles.
    const size_t count = cornerCount - cornerCount % 3;
    const int base = vertexCount();
    for (size_t i = 0; i < count; ++i) {
        vertices.insert(vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
        triangles.push_back(base + static_cast<int>(i));
    }
    walkable.insert(walkable.end(), count / 3, walkableTriangles ? 1 : 0);
}

// The four arrays are emptied together, since triangles index vertices and walkable runs parallel
// to triangles.
void NavMeshGeometry::Clear() {
    vertices.clear();
    triangles.clear();
    walkable.clear();
    volumes.clear();
}

} // namespace engine
