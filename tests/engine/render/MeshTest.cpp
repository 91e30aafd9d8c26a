/*
 * Tests mesh geometry: the built-in shapes, the arrays computed from vertices and triangles, and
 * the refusal of broken index lists. The built-in shapes are shared objects found by name, so
 * tests that recalculate something work on a copy. Parameterised tests hold each shape to the same
 * rules on size, winding, normals and tangents. Later ones build small meshes by hand, where the
 * expected numbers can be worked out, and end with the copy a mesh filter makes for itself.
 */
#include "engine/render/Mesh.h"
#include "engine/core/Errors.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;
using testing_support::HeadlessTest;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The size is the full extent along each axis, so a flat shape has a zero. The torus is not marked
// closed because the inner side of its ring faces the centre.
struct PrimitiveCase {
    const char* name;
    Vec3 size;
    bool closed; // encloses its centre: every face looks away from it
};

class PrimitiveTest : public testing::TestWithParam<PrimitiveCase> {
protected:
    // The tests do not use the world directly, but creating it restores the shared primitives, so
    // edits made by an earlier test do not leak in.
    testing_support::HeadlessWorld headless;
};

TEST_P(PrimitiveTest, BoundsAreCentredWithTheStatedSize) {
    auto mesh = Mesh::Primitive(GetParam().name);
    ASSERT_TRUE(mesh);
    ExpectNear(mesh->bounds().center, Vec3(0));
    ExpectNear(mesh->bounds().size(), GetParam().size);
    // The stored bounds are the vertices' bounds.
    Bounds stored = mesh->bounds();
    // A copy, since recalculating on the shared mesh would overwrite the values under test.
    Mesh copy = *mesh;
    copy.RecalculateBounds();
    ExpectNear(copy.bounds().min(), stored.min());
    ExpectNear(copy.bounds().max(), stored.max());
}

TEST_P(PrimitiveTest, ArraysAreConsistentAndTrianglesFaceOutwards) {
    auto mesh = Mesh::Primitive(GetParam().name);
    ASSERT_TRUE(mesh);
    const size_t n = mesh->vertexCount();
    // Fatal checks from here on, because the loops below index the arrays on the strength of these
    // sizes.
    ASSERT_GT(n, 0u);
    EXPECT_EQ(mesh->normals().size(), n);
    EXPECT_EQ(mesh->uv().size(), n);
    EXPECT_EQ(mesh->tangents().size(), n);
    ASSERT_FALSE(mesh->triangles().empty());
    ASSERT_EQ(mesh->triangles().size() % 3, 0u);
    const auto& v = mesh->vertices();
    const auto& tri = mesh->triangles();
    for (size_t t = 0; t < tri.size(); t += 3) {
        Vec3 a = v[tri[t]], b = v[tri[t + 1]], c = v[tri[t + 2]];
        // Points to the side from which the corners run clockwise, given that x is right, y is up
        // and z goes into the view. Its length is twice the area, so a value near zero means the
        // triangle has collapsed.
        Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << t / 3;
        // On a curved shape the three corner normals differ, so the face is compared with their
        // sum and not with a single one.
        Vec3 normalSum =
            mesh->normals()[tri[t]] + mesh->normals()[tri[t + 1]] + mesh->normals()[tri[t + 2]];
        ASSERT_GT(glm::dot(face, normalSum), 0)
            << "triangle " << t / 3 << " winds against its normals";
        // The shapes are centred on the origin, so the middle of a triangle doubles as the
        // direction from the centre to it. A face that looks outwards has a positive dot product
        // with that direction.
        if (GetParam().closed) {
            ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0) << "triangle " << t / 3 << " faces in";
        }
    }
    for (size_t i = 0; i < n; ++i) {
        ASSERT_NEAR(glm::length(mesh->normals()[i]), 1, 1e-4f);
        // Keeps x, y and z of the tangent; the fourth component is not a part of its direction.
        Vec3 tangent(mesh->tangents()[i]);
        ASSERT_NEAR(glm::length(tangent), 1, 1e-4f);
        ASSERT_NEAR(glm::dot(tangent, mesh->normals()[i]), 0, 1e-4f);
    }
}

TEST_P(PrimitiveTest, RecalculatedNormalsAgreeWithTheBuiltOnes) {
    auto mesh = Mesh::Primitive(GetParam().name);
    Mesh copy = *mesh;
    copy.RecalculateNormals();
    // A vertex that no triangle uses has no face to take a normal from, so it is left out of the
    // comparison.
    std::vector<bool> used(copy.vertexCount(), false);
    for (int index : copy.triangles())
        used[index] = true;
    for (size_t i = 0; i < copy.vertexCount(); ++i)
        if (used[i]) {
            // 0.7 is about the cosine of 45 degrees. Averaging over flat faces may tilt a normal a
            // little away from the exact one, but not further than that.
            ASSERT_GT(glm::dot(copy.normals()[i], mesh->normals()[i]), 0.7f) << "vertex " << i;
        }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, PrimitiveTest,
                         testing::Values(PrimitiveCase{"cube", {1, 1, 1}, true},
                                         PrimitiveCase{"sphere", {1, 1, 1}, true},
                                         PrimitiveCase{"capsule", {1, 2, 1}, true},
                                         PrimitiveCase{"cylinder", {1, 2, 1}, true},
                                         PrimitiveCase{"plane", {10, 0, 10}, false},
                                         PrimitiveCase{"quad", {1, 1, 0}, false},
                                         PrimitiveCase{"cone", {1, 1, 1}, true},
                                         PrimitiveCase{"dome", {1, 0.5f, 1}, true},
                                         PrimitiveCase{"torus", {1, 0.25f, 1}, false},
                                         PrimitiveCase{"prism", {1, 1, 1}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class MeshTest : public HeadlessTest {};

TEST_F(MeshTest, PrimitivesAreSharedAndFoundByNameIgnoringCase) {
    auto a = Mesh::Primitive("cube");
    EXPECT_EQ(Mesh::Primitive("Cube"), a);
    EXPECT_EQ(Mesh::Primitive("CUBE"), a);
    // An unknown name gives null and no exception, and a longer name that begins with a known one
    // is not a match.
    EXPECT_EQ(Mesh::Primitive("cubes"), nullptr);
    EXPECT_EQ(Mesh::Primitive(""), nullptr);
    EXPECT_EQ(Mesh::Primitive("quad")->vertexCount(), 4u);
    // Plane and quad face the way their names promise.
    ExpectNear(Mesh::Primitive("plane")->normals()[0], {0, 1, 0});
    ExpectNear(Mesh::Primitive("quad")->normals()[0], {0, 0, -1});
}

TEST_F(MeshTest, RoundPrimitivesCanBeMadeWithFewerSidesAndKeepTheirSize) {
    for (const char* name : {"sphere", "capsule", "cylinder", "cone", "dome", "torus"}) {
        SCOPED_TRACE(name);
        // The second argument sets the number of sides. Eight is coarse enough to halve the vertex
        // count, yet the outermost points must stay where they were.
        auto coarse = Mesh::BuildPrimitive(name, 8);
        auto usual = Mesh::Primitive(name);
        ASSERT_TRUE(coarse);
        EXPECT_NE(coarse, usual); // a fresh copy, not the shared one
        EXPECT_LT(coarse->vertexCount(), usual->vertexCount() / 2);
        ExpectNear(coarse->bounds().size(), usual->bounds().size());
    }
    // A cube has no round side, so the count has no effect on it.
    EXPECT_EQ(Mesh::BuildPrimitive("cube", 8)->vertexCount(),
              Mesh::Primitive("cube")->vertexCount());
    // Zero sides stands for the usual number and does not produce an empty mesh.
    EXPECT_EQ(Mesh::BuildPrimitive("sphere", 0)->vertexCount(),
              Mesh::Primitive("sphere")->vertexCount());
    EXPECT_EQ(Mesh::BuildPrimitive("teapot", 8), nullptr);
}

TEST_F(MeshTest, RoundPrimitivesHaveASimplerVersionOfTheSameSizeAndFlatOnesNone) {
    for (const char* name : {"sphere", "capsule", "cylinder", "cone", "dome", "torus"}) {
        SCOPED_TRACE(name);
        auto usual = Mesh::Primitive(name);
        ASSERT_TRUE(usual->simpler());
        // This counts indices, three to a triangle, so the simpler mesh has less than half the
        // triangles.
        EXPECT_LT(usual->simpler()->triangles().size(), usual->triangles().size() / 2);
        ExpectNear(usual->simpler()->bounds().size(), usual->bounds().size());
    }
    for (const char* name : {"cube", "plane", "quad", "prism"})
        EXPECT_EQ(Mesh::Primitive(name)->simpler(), nullptr) << name;
    // A mesh given new geometry no longer shows the old shape's simpler version.
    Mesh changed = *Mesh::Primitive("sphere");
    changed.SetTriangles({0, 1, 2});
    EXPECT_EQ(changed.simpler(), nullptr);
}

TEST_F(MeshTest, ANewWorldStartsFromUnchangedPrimitives) {
    // The triangles must go first: with a single vertex left, the old indices would be out of
    // range and SetVertices would throw. These edits hit the shared quad on purpose.
    Mesh::Primitive("quad")->SetTriangles({});
    Mesh::Primitive("quad")->SetVertices({{9, 9, 9}});
    // A second world beside the fixture's own; creating it is what brings the quad back.
    testing_support::HeadlessWorld next;
    auto quad = Mesh::Primitive("quad");
    EXPECT_EQ(quad->vertexCount(), 4u);
    ExpectNear(quad->bounds().size(), {1, 1, 0});
}

TEST_F(MeshTest, OneTriangleGetsBoundsNormalsAndTangents) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0.5f, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    m.SetUV({{0, 0}, {0.5f, 1}, {1, 0}});
    // Setting the arrays is followed by explicit calls for the derived data. Tangents come last
    // because they have to be perpendicular to the normals.
    m.RecalculateBounds();
    m.RecalculateNormals();
    m.RecalculateTangents();
    ExpectNear(m.bounds().min(), {0, 0, 0});
    ExpectNear(m.bounds().max(), {1, 1, 0});
    // Clockwise seen from -z: it faces -z.
    for (const Vec3& n : m.normals())
        ExpectNear(n, {0, 0, -1});
    // u grows along +x.
    for (const Vec4& t : m.tangents())
        ExpectNear(Vec3(t), {1, 0, 0});
}

TEST_F(MeshTest, AreaWeightsSharedVertexNormals) {
    // Two faces share vertex 0: a large one facing -z, a small one facing +y.
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 10, 0}, {10, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2, 0, 3, 4});
    // The cross products are (0, 0, -100) for the large face and (0, 1, 0) for the small one.
    // Their sum, brought to length 1, has z near -1 and y near 0.01. Equal weights would give z =
    // -0.71 and fail the check below.
    m.RecalculateNormals();
    Vec3 n0 = m.normals()[0];
    EXPECT_NEAR(glm::length(n0), 1, 1e-5f);
    EXPECT_LT(n0.z, -0.9f);
    EXPECT_GT(n0.y, 0.0f);
    // Vertex 3 belongs to the small face alone, so nothing is mixed into its normal.
    ExpectNear(m.normals()[3], {0, 1, 0});
}

TEST_F(MeshTest, TangentsWithoutTextureCoordinatesAreStillPerpendicular) {
    // The uv list does not match the vertices: tangents fall back to any perpendicular.
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    m.SetTriangles({0, 1, 2, 2, 1, 3});
    // Three coordinates for four vertices: the list is accepted here, and the tangents have to
    // cope with the mismatch.
    m.SetUV({{0, 0}, {1, 0}, {0.5f, 1}});
    m.RecalculateNormals();
    m.RecalculateTangents();
    ASSERT_EQ(m.tangents().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::length(Vec3(m.tangents()[i])), 1, 1e-5f);
        EXPECT_NEAR(glm::dot(Vec3(m.tangents()[i]), m.normals()[i]), 0, 1e-5f);
    }
}

// The index list is checked as a whole before it replaces the old one, so a caller who catches the
// error still has a usable mesh.
TEST_F(MeshTest, BrokenIndexListsAreRefusedAndChangeNothing) {
    Mesh m("fan");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    struct Case {
        std::vector<int> triangles;
        const char* says;
    } cases[] = {
        {{0, 1, 3}, "triangle index 3"},
        {{0, -1, 2}, "triangle index -1"},
        {{0, 1}, "multiple of 3"},
    };
    for (const auto& c : cases) {
        try {
            m.SetTriangles(c.triangles);
            ADD_FAILURE() << "accepted " << c.says;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says));
            // The mesh's name in the message tells the user which of many meshes was given the bad
            // list.
            EXPECT_THAT(e.what(), HasSubstr("mesh \"fan\""));
        }
        EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
    }
    // Fewer vertices than the triangles use.
    EXPECT_THROW(m.SetVertices({{0, 0, 0}, {1, 1, 1}}), ArgumentOutOfRangeError);
    // The refused vertices left the old three in place, as index 2 still needs them.
    EXPECT_EQ(m.vertexCount(), 3u);
    // Clearing first allows any new geometry.
    m.Clear();
    // One vertex would be too few for the old triangles; it is accepted because Clear emptied the
    // index list as well.
    m.SetVertices({{2, 2, 2}});
    EXPECT_TRUE(m.triangles().empty());
}

TEST_F(MeshTest, AFilterOwnsACopyOnlyOnceItsMeshIsAskedFor) {
    Entity& e = world().CreateEntity("Shape");
    auto& filter = e.AddComponent<MeshFilter>();
    filter.SetSharedMesh(Mesh::Primitive("cube"));
    EXPECT_EQ(filter.sharedMesh(), Mesh::Primitive("cube"));

    // The first call to mesh() makes the copy and the filter keeps it. Code that only reads should
    // use sharedMesh(), which leaves the shared mesh in use.
    Mesh& own = filter.mesh();
    EXPECT_NE(&own, Mesh::Primitive("cube").get());
    EXPECT_EQ(&filter.mesh(), &own); // the same copy from then on
    own.Clear();
    // Six faces with four corners each make 24 vertices, since each face needs its own normals.
    // Clearing the copy must not touch them.
    EXPECT_EQ(Mesh::Primitive("cube")->vertexCount(), 24u);
    // The copy has replaced the shared cube inside the filter, so both ways of asking now give the
    // same mesh.
    EXPECT_EQ(filter.sharedMesh().get(), &own);

    // A filter with nothing yet gets an empty mesh of its own.
    auto& empty = world().CreateEntity("Empty").AddComponent<MeshFilter>();
    EXPECT_EQ(empty.mesh().vertexCount(), 0u);
}

} // namespace
