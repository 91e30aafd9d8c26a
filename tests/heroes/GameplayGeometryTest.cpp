/*
 * Pins down the numbers and side effects of the geometry helpers: ballistic velocities, generated
 * meshes, field-of-view pieces, line-of-sight queries, and a component that takes over another
 * renderer's material. The fixtures build small scenes in a headless world, call a helper directly
 * and compare the result with worked figures. The pure vector tests need no scene, while the ray
 * tests place their colliders first and step the world before asking. The material tests load
 * their materials before spawning, because the spawned JSON refers to them by name.
 */
#include "engine/core/Entity.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "heroes/GameplayUtils.h"
#include "heroes/PhysicsUtils.h"
#include "heroes/UpMeshRendererToParentRenderer.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace engine;

namespace {

// Expected figures are written to four decimals, so rounding alone can be off by up to 0.00005;
// this tolerance leaves room for that and little more.
constexpr float kTol = 1e-4f;

// Uses EXPECT rather than ASSERT, so a wrong vector reports each bad axis in one run, with the
// axis letter in the message.
void ExpectVec(const Vec3& got, const Vec3& want) {
    EXPECT_NEAR(got.x, want.x, kTol) << "x";
    EXPECT_NEAR(got.y, want.y, kTol) << "y";
    EXPECT_NEAR(got.z, want.z, kTol) << "z";
}

class Geometry : public testing_support::HeadlessTest {
protected:
    Entity& At(const char* name, const Vec3& p) {
        Entity& e = world().CreateEntity(name);
        e.transform().SetPosition(p);
        return e;
    }
    // Takes a layer so that a test can put the collider outside a ray mask. Entities made with At
    // alone have no collider and cannot be hit.
    Entity& Wall(const char* name, const Vec3& p, int layer = Layers::Default) {
        Entity& e = At(name, p);
        e.SetLayer(layer);
        e.AddComponent<BoxCollider>();
        return e;
    }
};

struct BallisticCase {
    const char* name;
    Vec3 source, target;
    float angle;
    Vec3 expected;
};

class Ballistic : public Geometry, public testing::WithParamInterface<BallisticCase> {};

TEST_P(Ballistic, CalcBallisticVelocityVectorMatchesTheFigures) {
    const auto& c = GetParam();
    ExpectVec(PhysicsUtils::calcBallisticVelocityVector(c.source, c.target, c.angle), c.expected);
}

// The level case gives speed² = 10 × 9.81 = 98.1, so speed 9.9045, and cos 45° splits it into
// 7.0036 along and 7.0036 up. With the target two up, the figures fit (10 + 2) × 9.81 = 117.72, so
// speed 10.850 and 7.6720 per component. The shifted pair differs by (0, 0, 10), which moves the
// same horizontal share from x to z.
INSTANTIATE_TEST_SUITE_P(
    Figures, Ballistic,
    testing::Values(BallisticCase{"Level", {0, 0, 0}, {10, 0, 0}, 45, {7.0036f, 7.0036f, 0}},
                    BallisticCase{"TargetTwoUp", {0, 0, 0}, {10, 2, 0}, 45, {7.6720f, 7.6720f, 0}},
                    // moved as a whole: only the difference counts
                    BallisticCase{"Shifted", {3, 1, -2}, {3, 1, 8}, 45, {0, 7.0036f, 7.0036f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Geometry, BallisticSpeedOnTheLevelIsTheTextbookOne) {
    Vec3 v = PhysicsUtils::calcBallisticVelocityVector({0, 0, 0}, {10, 0, 0}, 45);
    EXPECT_NEAR(glm::length(v), 9.9045f, kTol);
}

// Speed grows with the square root of gravity, so four times the gravity doubles it. The wider
// tolerance is needed because doubling the rounded 9.9045 doubles its rounding error to almost
// 0.0001.
TEST_F(Geometry, BallisticFollowsTheWorldGravity) {
    world().System<PhysicsWorld>().SetGravity({0, -4 * 9.81f, 0});
    Vec3 v = PhysicsUtils::calcBallisticVelocityVector({0, 0, 0}, {10, 0, 0}, 45);
    EXPECT_NEAR(glm::length(v), 2 * 9.9045f, 1e-3f);
}

// A flat throw at a level target has sin(2 × 0) = 0 under the division. The helper neither throws
// nor falls back to zero, so a caller that may pass 0 has to test the result. One infinite or NaN
// component is enough to pass here.
TEST_F(Geometry, BallisticAtZeroDegreesHasNoFiniteAnswer) {
    Vec3 v = PhysicsUtils::calcBallisticVelocityVector({0, 0, 0}, {10, 0, 0}, 0);
    EXPECT_FALSE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

struct ForceCase {
    const char* name;
    Vec3 source, target;
    float angle, mult;
    Vec3 expected;
};

class ForceToPoint : public Geometry, public testing::WithParamInterface<ForceCase> {};

// The call takes the target before the source, the reverse of calcBallisticVelocityVector. The
// positions come from the two entities' transforms, and the first argument is null in these tests.
TEST_P(ForceToPoint, CalculateForceToGetToPointMatchesTheFigures) {
    const auto& c = GetParam();
    Entity& source = At("Source", c.source);
    Entity& target = At("Target", c.target);
    ExpectVec(GameplayUtils::CalculateForceToGetToPoint(nullptr, target, source, c.angle, c.mult),
              c.expected);
}

// The horizontal direction comes from turning the forward axis by an unsigned angle: 90° for left
// and right alike, and 180° for behind, where the sign makes no difference. From two units higher,
// speed² = 9.81 × 100 / (10 + 2) = 81.75, which gives 6.3934 per component. The multiplier scales
// the finished vector, so 3 × 7.0036 gives 21.0107.
INSTANTIATE_TEST_SUITE_P(
    Figures, ForceToPoint,
    testing::Values(
        ForceCase{"Ahead", {0, 0, 0}, {0, 0, 10}, 45, 1, {0, 7.0036f, 7.0036f}},
        ForceCase{"Right", {0, 0, 0}, {10, 0, 0}, 45, 1, {7.0036f, 7.0036f, 0}},
        // the turn has no sign: a target on the left is thrown to the right
        ForceCase{"LeftIsMirrored", {0, 0, 0}, {-10, 0, 0}, 45, 1, {7.0036f, 7.0036f, 0}},
        ForceCase{"SourceTwoHigher", {0, 2, 0}, {0, 0, 10}, 45, 1, {0, 6.3934f, 6.3934f}},
        ForceCase{"Multiplied", {0, 0, 0}, {0, 0, 10}, 45, 3, {0, 21.0107f, 21.0107f}},
        ForceCase{"Behind", {0, 0, 0}, {0, 0, -10}, 45, 1, {0, 7.0036f, -7.0036f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Same drop as SourceTwoHigher but along x: the root of 81.75 is 9.0416, below the 9.9045 of a
// level throw of the same distance.
TEST_F(Geometry, ForceFromAHigherSourceHasTheSlowerSpeed) {
    Entity& source = At("Source", {0, 2, 0});
    Entity& target = At("Target", {10, 0, 0});
    Vec3 v = GameplayUtils::CalculateForceToGetToPoint(nullptr, target, source, 45, 1);
    EXPECT_NEAR(glm::length(v), 9.0416f, kTol);
}

TEST_F(Geometry, CreateMeshGivesTheFixedTextureCoordinatesAndComputedAttributes) {
    auto mesh = GameplayUtils::CreateMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_THAT(mesh->uv(), testing::ElementsAre(Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 1)));
    EXPECT_THAT(mesh->triangles(), testing::ElementsAre(0, 1, 2));
    ASSERT_EQ(mesh->normals().size(), 3u);
    // The sign of the normal depends on the winding of the triangle, so just its size along y is
    // checked for this flat piece.
    EXPECT_NEAR(std::abs(mesh->normals()[0].y), 1.0f, kTol);
    EXPECT_EQ(mesh->tangents().size(), 3u);
    ExpectVec(mesh->bounds().center, {0.5f, 0, 0.5f});
}

// The texture coordinates do not grow with the vertices: a quad has four vertices but still three
// coordinates, so the fourth has none of its own.
TEST_F(Geometry, CreateMeshKeepsThreeTextureCoordinatesForMoreVertices) {
    auto mesh =
        GameplayUtils::CreateMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {0, 1, 2, 2, 1, 3});
    EXPECT_EQ(mesh->uv().size(), 3u);
    EXPECT_EQ(mesh->vertexCount(), 4u);
}

TEST_F(Geometry, UpdateMeshReplacesGeometryAndBoundsButNotNormals) {
    auto mesh = GameplayUtils::CreateMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    // Plain auto makes a copy here. A reference would compare the mesh's normals with themselves
    // and pass whatever UpdateMesh did. The new triangle lies in the z = 0 plane instead of y = 0,
    // so recomputed normals would differ from this copy.
    auto normals = mesh->normals();
    auto same = GameplayUtils::UpdateMesh(mesh, {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}}, {0, 1, 2});
    EXPECT_EQ(same, mesh);
    ExpectVec(mesh->bounds().center, {2, 2, 0});
    EXPECT_EQ(mesh->normals(), normals) << "normals are left as they were";
}

// Two calls share one list to show that pieces are appended, one child and one filter per call.
// The parent is moved and turned so that a piece left at the world origin or unrotated would be
// noticed.
TEST_F(Geometry, CreateFieldOfViewAddsAShadowlessTriangleAtTheParentsOrigin) {
    Material& material = world().assets().Add<Material>("Fan");
    Entity& parent = At("Eye", {1, 2, 3});
    parent.transform().SetEulerAngles({0, 30, 0});
    std::vector<Ref<MeshFilter>> filters;
    GameplayUtils::CreateFieldOfView({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, filters, {0, 1, 2},
                                     &material, &parent);
    GameplayUtils::CreateFieldOfView({{0, 0, 0}, {0, 0, 1}, {-1, 0, 0}}, filters, {0, 2, 1},
                                     &material, &parent);
    ASSERT_EQ(filters.size(), 2u);
    ASSERT_EQ(parent.childCount(), 2u);
    Entity& piece = filters[0]->entity();
    EXPECT_EQ(piece.name(), "Triangle");
    EXPECT_EQ(piece.parent(), &parent);
    ExpectVec(piece.transform().localPosition(), {0, 0, 0});
    ExpectVec(piece.transform().position(), {1, 2, 3});
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(piece.transform().rotation(), parent.transform().rotation())),
                1.0f, kTol);
    auto* renderer = piece.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), &material);
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_FALSE(renderer->receiveShadows);
    EXPECT_EQ(filters[0]->sharedMesh()->vertexCount(), 3u);
    // Pieces must not share a mesh, since UpdateMesh changes a mesh in place and would reshape
    // both.
    EXPECT_NE(filters[0]->sharedMesh(), filters[1]->sharedMesh());
}

TEST_F(Geometry, LineOfSight) {
    Entity& eye = At("Eye", {0, 0, 0});
    Entity& target = Wall("Target", {0, 0, 10});
    Entity& nothing = At("Empty", {10, 0, 0});
    Step();
    EXPECT_FALSE(GameplayUtils::CheckBlockage(eye, nothing)) << "nothing between";
    EXPECT_TRUE(GameplayUtils::IsRayCastHitTransformEquals(eye, target, Layers::kAll));
    EXPECT_FALSE(GameplayUtils::IsRayCastHitTransformEquals(eye, target, 1u << 9))
        << "the target's layer is not asked for";
    EXPECT_FALSE(GameplayUtils::IsRayCastHitTransformEquals(eye, nothing, Layers::kAll))
        << "a target without a collider is never the first hit";

    // The crate is added halfway along the same line, and the world is stepped again before the
    // next queries.
    Wall("Crate", {0, 0, 5});
    Step();
    EXPECT_TRUE(GameplayUtils::CheckBlockage(eye, target));
    EXPECT_FALSE(GameplayUtils::IsRayCastHitTransformEquals(eye, target, Layers::kAll))
        << "another collider lies between";
}

// The end point has no collider, so the glass is the one thing that can block. Leaving the mask
// out is therefore not the same as passing kAll.
TEST_F(Geometry, CheckBlockageWithoutAMaskSkipsTheIgnoreRaycastLayer) {
    Entity& eye = At("Eye", {0, 0, 0});
    Entity& end = At("End", {0, 0, 10});
    Wall("Glass", {0, 0, 5}, Layers::IgnoreRaycast);
    Step();
    EXPECT_FALSE(GameplayUtils::CheckBlockage(eye, end));
    EXPECT_TRUE(GameplayUtils::CheckBlockage(eye, end, Layers::kAll));
}

TEST_F(Geometry, TheFirstHitIsTheBodyEntityOfACompoundCollider) {
    Entity& eye = At("Eye", {0, 0, 0});
    Entity& body = At("Body", {0, 0, 10});
    auto& rb = body.AddComponent<Rigidbody>();
    // Kinematic, so gravity does not pull the body off the line of the ray during the step.
    rb.SetIsKinematic(true);
    Entity& part = world().CreateEntity("Part", &body);
    part.AddComponent<BoxCollider>();
    Step();
    // The collider sits on the child, yet the hit is reported for the entity that owns the
    // Rigidbody. Asking for the child fails even though its own box was struck.
    EXPECT_TRUE(GameplayUtils::IsRayCastHitTransformEquals(eye, body, Layers::kAll));
    EXPECT_FALSE(GameplayUtils::IsRayCastHitTransformEquals(eye, part, Layers::kAll));
}

// Keeps pointers to the two loaded materials, so the tests compare identity rather than colour.
class MaterialFollower : public Geometry {
protected:
    Material* red = nullptr;
    Material* blue = nullptr;
    void SetUp() override {
        world().assets().LoadTexts({{"Red", R"({ "type": "Material", "color": [1, 0, 0] })"},
                                    {"Blue", R"({ "type": "Material", "color": [0, 0, 1] })"}});
        red = world().assets().Find<Material>("Red");
        blue = world().assets().Find<Material>("Blue");
    }
};

TEST_F(MaterialFollower, LooksUpTheNearestParentRendererWhenNotAuthored) {
    auto hero = headless.Spawn("Hero", R"({ "name": "Hero",
        "components": [ { "type": "MeshRenderer", "mesh": "capsule", "material": "@Red" } ],
        "children": [ { "name": "Cape", "components": [
            { "type": "MeshRenderer", "mesh": "quad", "material": "@Blue" },
            { "type": "UpMeshRendererToParentRenderer" } ] } ] })");
    auto* follower = hero->GetComponentInChildren<UpMeshRendererToParentRenderer>();
    ASSERT_NE(follower, nullptr);
    // the cape has its own renderer, so the lookup finds that one first
    EXPECT_EQ(follower->parentMeshRenderer.Get(), follower->meshRenderer.Get());
}

TEST_F(MaterialFollower, ChangeMaterialCopiesTheAuthoredParentsSharedMaterial) {
    auto hero = headless.Spawn("Hero", R"({ "name": "Hero", "id": "hero",
        "components": [ { "type": "MeshRenderer", "id": "body", "mesh": "capsule",
                          "material": "@Red" } ],
        "children": [ { "name": "Cape", "components": [
            { "type": "MeshRenderer", "mesh": "quad", "material": "@Blue" },
            { "type": "UpMeshRendererToParentRenderer", "parentMeshRenderer": "#body" } ] } ] })");
    auto* follower = hero->GetComponentInChildren<UpMeshRendererToParentRenderer>();
    auto* cape = follower->GetComponent<MeshRenderer>();
    // Checked before the call to show that spawning alone copies nothing; the cape changes when
    // ChangeMaterial runs.
    EXPECT_EQ(cape->sharedMaterial(), blue);
    follower->ChangeMaterial();
    EXPECT_EQ(cape->sharedMaterial(), red);
}

// With no renderer on the entity and no parent to search, both references stay empty, and the call
// throws instead of doing nothing.
TEST_F(MaterialFollower, ChangeMaterialWithoutRenderersIsANullReference) {
    Entity& lone = world().CreateEntity("Lone");
    auto& follower = lone.AddComponent<UpMeshRendererToParentRenderer>();
    EXPECT_THROW(follower.ChangeMaterial(), NullReferenceError);
}

} // namespace
