// Level geometry for the navmesh bake: a box (centre and size in the entity's local space)
// or a plain triangle list, either walkable ground or an obstacle that carves the mesh.
// A NavMeshSurface above it collects it when it bakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct NavMeshGeometry;

enum class NavMeshSourceShape { Box, Triangles };

class NavMeshSource : public Component {
public:
    NavMeshSourceShape shape = NavMeshSourceShape::Box;
    // Ground agents walk on; false makes it an obstacle: nothing on or round it is walkable.
    bool walkable = true;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    // Three local-space corners per triangle; walkable faces wind counter-clockwise seen from
    // above.
    std::vector<Vec3> triangles;

    // Adds this source, placed by its entity's world transform. Throws NavMeshBuildError on
    // a triangle list that is not whole triangles.
    void AppendTo(NavMeshGeometry& geometry) const;
};

} // namespace engine
