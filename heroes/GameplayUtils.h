// The gameplay toolbox: one-triangle meshes and the entities that show them (pieces of a
// field-of-view fan), line-of-sight tests between entities, and the launch velocity that throws
// a body onto a target at a given elevation.
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Rigidbody;
} // namespace engine

class GameplayUtils {
public:
    GameplayUtils() = delete;

    // A new mesh with texture coordinates (0, 0), (1, 0), (0.5, 1) whatever the vertex count,
    // and its bounds, normals and tangents computed.
    static std::shared_ptr<engine::Mesh> CreateMesh(std::vector<engine::Vec3> vertices,
                                                    std::vector<int> triangles);
    // Replaces the vertices, then the triangles, then recomputes the bounds only.
    static std::shared_ptr<engine::Mesh> UpdateMesh(std::shared_ptr<engine::Mesh> mesh,
                                                    std::vector<engine::Vec3> vertices,
                                                    std::vector<int> triangles);
    // A child "Triangle" of `parent`, at its origin, showing `mesh` without shadows.
    static engine::Entity& CreateObject(std::shared_ptr<engine::Mesh> mesh,
                                        engine::Material* material, engine::Entity* parent);
    static void CreateFieldOfView(std::vector<engine::Vec3> vertices,
                                  std::vector<engine::Ref<engine::MeshFilter>>& meshFiltersList,
                                  std::vector<int> triangles, engine::Material* material,
                                  engine::Entity* parent);

    // The line from `start` to `transformToCheck` hits something on `layerMask`, and the first
    // thing it hits is `transformToCheck` itself.
    static bool IsRayCastHitTransformEquals(const engine::Entity& start,
                                            const engine::Entity& transformToCheck,
                                            uint32_t layerMask);
    static bool CheckBlockage(const engine::Entity& start, const engine::Entity& end,
                              uint32_t layerMask);
    static bool CheckBlockage(const engine::Entity& start, const engine::Entity& end);

    // Launch velocity from `sentSource` onto `sendTarget` at `sentAngle` degrees of elevation,
    // times `forceMult`. The turn toward the target has no sign: targets toward -x are
    // mirrored to the +x side. `sentRigidBody` is not used.
    static engine::Vec3 CalculateForceToGetToPoint(engine::Rigidbody* sentRigidBody,
                                                   const engine::Entity& sendTarget,
                                                   const engine::Entity& sentSource,
                                                   float sentAngle, float forceMult);
};
