// The triangles of filled images: how much of the rectangle they cover and where.
#include "engine/desktop/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace desktop_test {
namespace {

using engine::Image;
using engine::Rect;
using engine::Vec2;
using engine::desktop::BuildImageGeometry;
using engine::desktop::ImageShape;
using engine::desktop::ShapeVertex;

// Sums half the cross product of two edges of each triangle. With y pointing up, counter-clockwise
// counts as positive: (0,0), (1,0), (0,1) gives 0.5, and the same corners the other way round give
// -0.5. An empty list gives 0.
float SignedArea(const std::vector<ShapeVertex>& v) {
    float area = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

// A point is inside a triangle when it lies on the same side of all three edges, whichever way the
// triangle winds. A zero counts for both sides, so points on an edge are covered; test points
// should therefore keep clear of the fill's borders.
bool Covers(const std::vector<ShapeVertex>& v, Vec2 p) {
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        auto side = [](Vec2 o, Vec2 q, Vec2 r) {
            return (q.x - o.x) * (r.y - o.y) - (r.x - o.x) * (q.y - o.y);
        };
        float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    // In the cases below the values are the type, the fill method, the side or corner the fill
    // starts from, whether it runs clockwise, and the filled share.
    ImageShape shape;
    float area;           // share of the rectangle
    Vec2 inside, outside; // as fractions of the rectangle
};

class FilledImage : public ::testing::TestWithParam<FillCase> {};

TEST_P(FilledImage, CoversItsShareAndTheRightPart) {
    const FillCase& c = GetParam();
    // The corner is away from zero, so geometry that left out r.x or r.y would fail the checks on
    // coverage and texture coordinates.
    const Rect r{10, 20, 100, 100}; // square, so angle sweeps have simple areas
    std::vector<ShapeVertex> v;
    BuildImageGeometry(c.shape, r, v);
    ASSERT_EQ(v.size() % 3, 0u);
    // One winding throughout (counter-clockwise), so no triangle cancels another.
    EXPECT_NEAR(SignedArea(v), c.area * r.width * r.height, 1.0f);
    // Turns fractions into positions in the rectangle: (0.3, 0.1) becomes (40, 30).
    auto at = [&](Vec2 f) { return Vec2(r.x + f.x * r.width, r.y + f.y * r.height); };
    // The empty case has no point inside to look for, so only its outside point is checked.
    if (c.area > 0) {
        EXPECT_TRUE(Covers(v, at(c.inside)));
    }
    EXPECT_FALSE(Covers(v, at(c.outside)));
    // Texture coordinates follow the whole rectangle, not the filled part. A fill of 0.3 from the
    // left runs from 0 to 0.3 in u, so the picture is uncovered as it fills and not squeezed into
    // the space.
    for (const ShapeVertex& s : v) {
        EXPECT_NEAR(s.uv.x, (s.position.x - r.x) / r.width, 1e-4f);
        EXPECT_NEAR(s.uv.y, (s.position.y - r.y) / r.height, 1e-4f);
    }
}

using T = Image::Type;
using M = Image::FillMethod;

// Each pair of points sits on either side of the fill's border. Filling 0.3 from the right covers
// x from 0.7 to 1, so 0.8 is in and 0.6 is out. The simple image has a fill of 0.1 yet covers
// everything, since the amount matters only to the filled type.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FilledImage,
    ::testing::Values(
        FillCase{"Simple", {T::Simple, M::Horizontal, 0, true, 0.1f}, 1, {0.9f, 0.9f}, {2, 2}},
        FillCase{"HorizontalLeft",
                 {T::Filled, M::Horizontal, 0, true, 0.3f},
                 0.3f,
                 {0.2f, 0.5f},
                 {0.4f, 0.5f}},
        FillCase{"HorizontalRight",
                 {T::Filled, M::Horizontal, 1, true, 0.3f},
                 0.3f,
                 {0.8f, 0.5f},
                 {0.6f, 0.5f}},
        FillCase{"VerticalBottom",
                 {T::Filled, M::Vertical, 0, true, 0.6f},
                 0.6f,
                 {0.5f, 0.5f},
                 {0.5f, 0.7f}},
        FillCase{"VerticalTop",
                 {T::Filled, M::Vertical, 1, true, 0.6f},
                 0.6f,
                 {0.5f, 0.5f},
                 {0.5f, 0.3f}},
        // From the bottom, clockwise (down, then left): an eighth is the triangle to the
        // bottom-left corner; a quarter the bottom-left quadrant; all of it, the whole square.
        FillCase{"Radial360Eighth",
                 {T::Filled, M::Radial360, 0, true, 0.125f},
                 0.125f,
                 {0.3f, 0.1f},
                 {0.1f, 0.3f}},
        FillCase{"Radial360Quarter",
                 {T::Filled, M::Radial360, 0, true, 0.25f},
                 0.25f,
                 {0.1f, 0.3f},
                 {0.7f, 0.3f}},
        FillCase{"Radial360QuarterAnticlockwise",
                 {T::Filled, M::Radial360, 0, false, 0.25f},
                 0.25f,
                 {0.9f, 0.3f},
                 {0.3f, 0.3f}},
        FillCase{"Radial360FromTop",
                 {T::Filled, M::Radial360, 2, true, 0.25f},
                 0.25f,
                 {0.9f, 0.7f},
                 {0.1f, 0.7f}},
        FillCase{"Radial360Full",
                 {T::Filled, M::Radial360, 3, true, 1},
                 1,
                 {0.95f, 0.05f},
                 {1.5f, 0.5f}},
        // About the bottom-left corner, clockwise from straight up: half is the upper triangle.
        FillCase{"Radial90Half",
                 {T::Filled, M::Radial90, 0, true, 0.5f},
                 0.5f,
                 {0.1f, 0.9f},
                 {0.9f, 0.1f}},
        FillCase{"Radial90TopRightAnticlockwise",
                 {T::Filled, M::Radial90, 2, false, 0.5f},
                 0.5f,
                 {0.1f, 0.9f},
                 {0.9f, 0.1f}},
        // About the bottom edge's middle, clockwise from the left: half is the left half.
        FillCase{"Radial180Half",
                 {T::Filled, M::Radial180, 0, true, 0.5f},
                 0.5f,
                 {0.2f, 0.5f},
                 {0.8f, 0.5f}},
        FillCase{"Empty", {T::Filled, M::Radial360, 0, true, 0}, 0, {}, {0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageGeometry, AnEmptyRectangleGivesNothing) {
    std::vector<ShapeVertex> v;
    // No width is enough to give no triangles, even though the height is 10.
    BuildImageGeometry({}, Rect{0, 0, 0, 10}, v);
    EXPECT_TRUE(v.empty());
}

TEST(ImageGeometry, FitAspectCentresThePicture) {
    // The aspect is width over height. At 2 the full width of 100 is kept, the height becomes 100
    // / 2 = 50, and the 50 left over is split into 25 below and above. At 0.5 the height is kept
    // and the same happens across.
    Rect wide = engine::desktop::FitAspect({0, 0, 100, 100}, 2.0f);
    EXPECT_FLOAT_EQ(wide.width, 100);
    EXPECT_FLOAT_EQ(wide.height, 50);
    EXPECT_FLOAT_EQ(wide.y, 25);
    Rect tall = engine::desktop::FitAspect({0, 0, 100, 100}, 0.5f);
    EXPECT_FLOAT_EQ(tall.width, 50);
    EXPECT_FLOAT_EQ(tall.x, 25);
}

} // namespace
} // namespace desktop_test
