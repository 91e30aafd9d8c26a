/*
 * Builds small meshes and the entities that show them, tests lines between entities and solves a
 * throw. CreateFieldOfView chains CreateMesh and CreateObject and hands the new entity's filter to
 * the caller's list. Nothing is stored between calls; entities are created in the current world,
 * and gravity is read from the physics settings.
 */
#include "heroes/GameplayUtils.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Multiplying by this turns degrees into radians, dividing turns radians into degrees: 180 degrees
// is about 3.1416.
constexpr float kDeg2Rad = static_cast<float>(std::numbers::pi / 180.0);

// Unsigned angle in degrees between two directions (0 when either is zero).
float AngleBetween(const engine::Vec3& from, const engine::Vec3& to) {
    // One root of the product of the squared lengths gives the product of the lengths: for lengths
    // 3 and 4, sqrt(9 * 16) = 12.
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) / kDeg2Rad;
}

} // namespace

std::shared_ptr<engine::Mesh> GameplayUtils::CreateMesh(std::vector<engine::Vec3> vertices,
                                                        std::vector<int> triangles) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    // One coordinate for each corner of a single triangle, so the mesh is expected to have three
    // vertices.
    mesh->SetUV({{0, 0}, {1, 0}, {0.5f, 1}});
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    return mesh;
}

std::shared_ptr<engine::Mesh> GameplayUtils::UpdateMesh(std::shared_ptr<engine::Mesh> mesh,
                                                        std::vector<engine::Vec3> vertices,
                                                        std::vector<int> triangles) {
    // The given mesh is changed in place and the same pointer returned, so everything that shares
    // it gets the new shape.
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

engine::Entity& GameplayUtils::CreateObject(std::shared_ptr<engine::Mesh> mesh,
                                            engine::Material* material, engine::Entity* parent) {
    engine::Entity& e = engine::World::Current().CreateEntity("Triangle");
    auto& filter = e.AddComponent<engine::MeshFilter>();
    auto& renderer = e.AddComponent<engine::MeshRenderer>();
    filter.SetSharedMesh(std::move(mesh));
    renderer.SetSharedMaterial(material);
    renderer.receiveShadows = false;
    renderer.castShadows = false;
    e.SetParent(parent);
    // Reset after SetParent, because local position and rotation are relative to the parent.
    e.transform().SetLocalPosition({0, 0, 0});
    e.transform().SetLocalRotation(engine::IdentityQuat());
    return e;
}

void GameplayUtils::CreateFieldOfView(std::vector<engine::Vec3> vertices,
                                      std::vector<engine::Ref<engine::MeshFilter>>& meshFiltersList,
                                      std::vector<int> triangles, engine::Material* material,
                                      engine::Entity* parent) {
    engine::Entity& e =
        CreateObject(CreateMesh(std::move(vertices), std::move(triangles)), material, parent);
    meshFiltersList.emplace_back(e.GetComponent<engine::MeshFilter>());
}

bool GameplayUtils::IsRayCastHitTransformEquals(const engine::Entity& start,
                                                const engine::Entity& transformToCheck,
                                                uint32_t layerMask) {
    engine::RaycastHit hit;
    // A line that hits nothing gives false, even with a clear view, so the entity checked needs a
    // collider on a layer in the mask.
    if (!engine::Physics::Linecast(start.transform().position(),
                                   transformToCheck.transform().position(), hit, layerMask))
        return false;
    return hit.entity == &transformToCheck;
}

bool GameplayUtils::CheckBlockage(const engine::Entity& start, const engine::Entity& end,
                                  uint32_t layerMask) {
    // The line runs all the way to the position of end, so a collider of end itself can count as a
    // blockage if the mask includes its layer.
    return engine::Physics::Linecast(start.transform().position(), end.transform().position(),
                                     layerMask);
}

bool GameplayUtils::CheckBlockage(const engine::Entity& start, const engine::Entity& end) {
    return CheckBlockage(start, end, engine::Physics::kDefaultMask);
}

engine::Vec3 GameplayUtils::CalculateForceToGetToPoint(engine::Rigidbody* sentRigidBody,
                                                       const engine::Entity& sendTarget,
                                                       const engine::Entity& sentSource,
                                                       float sentAngle, float forceMult) {
    (void)sentRigidBody;
    const engine::Vec3 target = sendTarget.transform().position();
    const engine::Vec3 source = sentSource.transform().position();
    const float gravity = glm::length(engine::Physics::gravity());
    const float angle = sentAngle * kDeg2Rad;

    const float distance =
        glm::length(engine::Vec3(target.x, 0, target.z) - engine::Vec3(source.x, 0, source.z));
    // Positive when the source stands higher than the target.
    const float yOffset = source.y - target.y;
    // The horizontal part of the velocity, from setting the fall over the flight, g * d^2 / (2 *
    // v^2), equal to yOffset + d * tan(angle). That sum must be positive: a target above the line
    // of aim has no real solution and gives NaN. With gravity 10, distance 10, 45 degrees and
    // equal heights it is sqrt(500 / 10), about 7.07.
    const float initialVelocity =
        std::sqrt((gravity * 0.5f * distance * distance) / (yOffset + distance * std::tan(angle)));
    // Dividing by the cosine gives the speed along the line of aim: 7.07 / 0.707 is 10 in the same
    // example.
    const float speed = (1.0f / std::cos(angle)) * initialVelocity;
    // The throw is worked out in the plane of up and +z, here (0, 7.07, 7.07), and turned about
    // the up axis afterwards.
    const engine::Vec3 inPlane(0, speed * std::sin(angle), speed * std::cos(angle));

    const float turn =
        AngleBetween(engine::kForward, engine::Vec3(target.x - source.x, 0, target.z - source.z));
    const engine::Quat rotation = glm::angleAxis(turn * kDeg2Rad, engine::kUp);
    return rotation * inPlane * forceMult;
}
