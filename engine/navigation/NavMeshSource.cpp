/*
 * Turns one component's box or triangle list into world-space geometry for a bake, and registers
 * its fields with the type registry. AppendTo only adds to the geometry it is given, so several
 * sources can share one.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshGeometry.h"

#include <fmt/format.h>

namespace engine {

void NavMeshSource::AppendTo(NavMeshGeometry& geometry) const {
    const Mat4& toWorld = transform().localToWorldMatrix();
    if (shape == NavMeshSourceShape::Box) {
        // A negative size describes the same box as a positive one: (-2, 1, 1) becomes (2, 1, 1).
        geometry.AddBox(toWorld, center, glm::abs(size), walkable);
        return;
    }
    if (triangles.size() % 3 != 0)
        throw NavMeshBuildError(
            fmt::format("NavMeshSource on \"{}\": triangles holds {} corners, which is not "
                        "three per triangle",
                        entityName(), triangles.size()));
    std::vector<Vec3> world(triangles.size());
    // A mirroring transform, such as a scale of (-1, 1, 1) with determinant -1, reverses the
    // winding and would turn a floor face down. Swapping two corners of each triangle turns it
    // back up.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0;
    for (size_t i = 0; i < triangles.size(); ++i)
        world[i] = Vec3(toWorld * Vec4(triangles[i], 1.0f));
    if (mirrored)
        for (size_t i = 0; i < world.size(); i += 3)
            std::swap(world[i + 1], world[i + 2]);
    geometry.AddTriangles(world.data(), world.size(), walkable);
}

} // namespace engine

HG_ENUM(engine::NavMeshSourceShape, "Box", "Triangles");

HG_COMPONENT(engine::NavMeshSource) {
    t.Field("shape", &NavMeshSource::shape);
    t.Field("walkable", &NavMeshSource::walkable);
    t.Field("center", &NavMeshSource::center);
    t.Field("size", &NavMeshSource::size);
    t.Field("triangles", &NavMeshSource::triangles);
}
