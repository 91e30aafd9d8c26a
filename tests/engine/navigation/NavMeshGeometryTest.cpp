/*
 * Checks the triangles and carving volumes that NavMeshGeometry collects before a bake, without
 * building a mesh. Walkable boxes are tried under moving, turning and mirroring transforms to
 * prove that their faces still point outwards, since a bake depends on which way a face looks.
 * Obstacle boxes are checked for the footprint and height range they carve, and loose triangles
 * for winding and leftover corners.
 */
#include "engine/navigation/NavMeshGeometry.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct BoxCase {
    const char* name;
    Mat4 toWorld;
};

// `index` counts vertices, not floats, so entries of g.triangles can be passed in directly.
Vec3 Corner(const NavMeshGeometry& g, int index) {
    return Vec3(g.vertices[index * 3], g.vertices[index * 3 + 1], g.vertices[index * 3 + 2]);
}

// Sums the cross products of neighbouring corners, with the modulo closing the outline. The
// absolute value makes the result the same for either winding.
float PolygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) * 0.5f;
}

class BoxWindingTest : public testing::TestWithParam<BoxCase> {};

} // namespace

TEST_P(BoxWindingTest, EveryFaceOfABoxWindsOutwards) {
    NavMeshGeometry g;
    const Vec3 center(0.5f, 1, -0.25f), size(2, 1, 3);
    g.AddBox(GetParam().toWorld, center, size, true);
    ASSERT_EQ(g.vertexCount(), 8);
    ASSERT_EQ(g.triangleCount(), 12);
    // The w of 1 makes the translation apply, so this is the box's centre in world space.
    const Vec3 middle = Vec3(GetParam().toWorld * Vec4(center, 1));
    int up = 0;
    for (int t = 0; t < g.triangleCount(); ++t) {
        const Vec3 a = Corner(g, g.triangles[t * 3]), b = Corner(g, g.triangles[t * 3 + 1]),
                   c = Corner(g, g.triangles[t * 3 + 2]);
        const Vec3 n = glm::cross(b - a, c - a);
        // The vector from the centre to the triangle's centroid points out of the box, so a
        // positive dot product means the normal does too.
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - middle), 0.0f) << "triangle " << t;
        // The transforms under test leave the y axis upright, so just the two triangles of the top
        // face can pass this threshold.
        if (glm::normalize(n).y > 0.99f) ++up;
    }
    EXPECT_EQ(up, 2);               // the top face, ready to be walked on
    EXPECT_TRUE(g.volumes.empty()); // walkable boxes carve nothing
}

// A scale with an odd number of negative factors, such as (-1, 1, 1) or (2, 1, -3), reverses
// triangle winding. Those two cases fail unless AddBox makes up for it.
INSTANTIATE_TEST_SUITE_P(
    Transforms, BoxWindingTest,
    testing::Values(BoxCase{"Identity", Mat4(1)},
                    BoxCase{"Moved", glm::translate(Mat4(1), Vec3(10, -2, 4))},
                    BoxCase{"TurnedAboutY", glm::rotate(Mat4(1), glm::radians(37.0f), kUp)},
                    BoxCase{"MirroredX", glm::scale(Mat4(1), Vec3(-1, 1, 1))},
                    BoxCase{"MirroredAndScaled",
                            glm::scale(glm::rotate(Mat4(1), 1.0f, kUp), Vec3(2, 1, -3))}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(NavMeshGeometryTest, AnObstacleBoxCarvesItsTurnedFootprint) {
    NavMeshGeometry g;
    // The rotation is applied first and the move second, so the box turns about its own centre and
    // ends up at x = 3.
    const Mat4 m = glm::rotate(glm::translate(Mat4(1), Vec3(3, 0, 0)), glm::radians(45.0f), kUp);
    g.AddBox(m, Vec3(0, 1, 0), Vec3(2, 2, 2), false);
    EXPECT_FALSE(g.HasWalkable());
    ASSERT_EQ(g.volumes.size(), 1u);
    const NavMeshVolume& v = g.volumes[0];
    ASSERT_EQ(v.footprint.size(), 4u);
    EXPECT_NEAR(PolygonArea(v.footprint), 4.0f, 1e-4f);
    float far = 0;
    for (const Vec2& p : v.footprint)
        far = std::max(far, std::abs(p.x - 3));
    // Half the diagonal of a 2 x 2 square is sqrt(1 + 1), about 1.41. An unturned footprint would
    // reach just 1.
    EXPECT_NEAR(far, std::sqrt(2.0f), 1e-4f); // a diamond, corners on the axes
    EXPECT_NEAR(v.minY, 0.0f, 1e-5f);
    EXPECT_NEAR(v.maxY, 2.0f, 1e-5f);
}

TEST(NavMeshGeometryTest, TrianglesKeepTheirWindingAndDropAnUnfinishedOne) {
    NavMeshGeometry g;
    // The first three corners give the normal (0, 0, 1) x (1, 0, 1) = (0, 1, 0), facing up. The
    // fourth starts a triangle that never gets its other two corners, so neither it nor a vertex
    // for it may be kept.
    const Vec3 corners[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {5, 5, 5}};
    g.AddTriangles(corners, 4, true);
    ASSERT_EQ(g.triangleCount(), 1);
    EXPECT_EQ(g.vertexCount(), 3);
    const Vec3 n = glm::cross(Corner(g, g.triangles[1]) - Corner(g, g.triangles[0]),
                              Corner(g, g.triangles[2]) - Corner(g, g.triangles[0]));
    EXPECT_GT(n.y, 0.0f);
    EXPECT_TRUE(g.HasWalkable());
}
