// Pictures drawn from shapes: where each shape paints, its smoothed edge, the painting order,
// cut-outs, turned copies and the colour left under clear pixels.
#include "engine/render/Picture.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Picture;
using engine::PictureShape;

namespace {

// Pixels are stored row by row with four bytes each, alpha last. For w = 64, x = 50, y = 32 the
// index is (32 * 64 + 50) * 4 + 3 = 8395.
uint8_t AlphaAt(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
}

// Leaves all other fields at their defaults, so each test sets only what matters to it.
PictureShape Shape(PictureShape::Kind kind) {
    PictureShape s;
    s.shape = kind;
    return s;
}

TEST(Picture, ShapesPaintInsideAndNotOutside) {
    // Picture::Distance is signed: negative inside a shape, positive outside. Coordinates are
    // fractions of the picture, and shapes with no centre given are expected around (0.5, 0.5).
    struct Case {
        const char* name;
        PictureShape shape;
        engine::Vec2 inside, outside;
    };
    // The sample at (0.8, 0.5) is 0.3 from the middle and so on the stroke, while the middle
    // itself lies in the ring's empty interior.
    PictureShape ring = Shape(PictureShape::Kind::Ring);
    ring.radius = 0.3f;
    ring.width = 0.1f;
    // Spans x 0.2 to 0.8 and y 0.4 to 0.6. With a corner radius of 0 the sample near the corner,
    // (0.75, 0.55), is still inside.
    PictureShape box = Shape(PictureShape::Kind::Box);
    box.size = {0.6f, 0.2f};
    box.radius = 0;
    PictureShape line = Shape(PictureShape::Kind::Line);
    line.from = {0.1f, 0.1f};
    line.to = {0.9f, 0.1f};
    line.width = 0.1f;
    // Angles are in degrees from the +x direction. The outside sample at (0.2, 0.5) has the right
    // radius but lies at 180 degrees, so only the angle limits exclude it.
    PictureShape arc = Shape(PictureShape::Kind::Arc); // the right-hand quarter only
    arc.radius = 0.3f;
    arc.width = 0.1f;
    arc.fromAngle = -45;
    arc.toAngle = 45;
    PictureShape polygon = Shape(PictureShape::Kind::Polygon); // an L: concave at (0.4, 0.4)
    // The sample (0.5, 0.5) lies in the notch: outside the L but inside its convex outline, so
    // treating the polygon as convex would fail.
    polygon.points = {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.4f},
                      {0.4f, 0.4f}, {0.4f, 0.8f}, {0.2f, 0.8f}};
    PictureShape turned = Shape(PictureShape::Kind::Box); // a tooth at the top, turned 4 times
    turned.center = {0.5f, 0.85f};
    turned.size = {0.1f, 0.1f};
    turned.radius = 0;
    // The copies are spread evenly about the picture's middle. The tooth is 0.35 above it, so
    // quarter turns put the others at (0.85, 0.5), (0.5, 0.15) and (0.15, 0.5).
    turned.repeat = 4;
    const Case cases[] = {
        {"circle", Shape(PictureShape::Kind::Circle), {0.5f, 0.5f}, {0.9f, 0.9f}},
        {"polygon arm", polygon, {0.7f, 0.3f}, {0.7f, 0.7f}},
        {"polygon's other arm", polygon, {0.3f, 0.7f}, {0.5f, 0.5f}},
        {"turned copy on the right", turned, {0.85f, 0.5f}, {0.85f, 0.85f}},
        {"turned copy below", turned, {0.5f, 0.15f}, {0.5f, 0.5f}},
        {"ring", ring, {0.8f, 0.5f}, {0.5f, 0.5f}},
        {"box", box, {0.75f, 0.55f}, {0.5f, 0.75f}},
        {"line", line, {0.5f, 0.1f}, {0.5f, 0.3f}},
        {"arc", arc, {0.8f, 0.5f}, {0.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(Picture::Distance(c.shape, c.inside), 0);
        EXPECT_GT(Picture::Distance(c.shape, c.outside), 0);
    }
}

TEST(Picture, RasterizesWithASmoothEdgeAndPaintsInOrder) {
    Picture p;
    p.width = p.height = 64;
    PictureShape red = Shape(PictureShape::Kind::Circle);
    red.color = engine::Color(1, 0, 0, 1);
    red.radius = 0.4f;
    PictureShape blue = Shape(PictureShape::Kind::Circle);
    blue.color = engine::Color(0, 0, 1, 1);
    blue.radius = 0.1f;
    p.shapes = {red, blue};
    const std::vector<uint8_t> rgba = p.Rasterize();
    ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
    EXPECT_EQ(AlphaAt(rgba, 64, 0, 0), 0) << "a corner stays clear";
    const size_t centre = (32u * 64u + 32u) * 4u;
    EXPECT_EQ(rgba[centre + 2], 255) << "the later shape paints over the earlier";
    EXPECT_EQ(rgba[centre + 0], 0);
    // Pixel 50 is about 18.5 pixels from the middle; the blue disc ends at 0.1 * 64 = 6.4 and the
    // red one at 0.4 * 64 = 25.6.
    const size_t ringed = (32u * 64u + 50u) * 4u; // inside the red disc, outside the blue
    EXPECT_EQ(rgba[ringed + 0], 255);
    // Somewhere along the row the edge is neither clear nor solid.
    bool partial = false;
    // Walks from the middle to the right, crossing the red edge near x = 32 + 25.6 = 57.6.
    for (int x = 32; x < 64; ++x) {
        const uint8_t a = AlphaAt(rgba, 64, x, 32);
        partial = partial || (a > 0 && a < 255);
    }
    EXPECT_TRUE(partial);
}

TEST(Picture, ACutClearsWhatIsUnderItOnly) {
    Picture p;
    p.width = p.height = 32;
    PictureShape disc = Shape(PictureShape::Kind::Circle);
    disc.radius = 0.45f;
    PictureShape hole = Shape(PictureShape::Kind::Circle);
    hole.radius = 0.15f;
    hole.cut = true;
    p.shapes = {disc, hole};
    const std::vector<uint8_t> rgba = p.Rasterize();
    EXPECT_EQ(AlphaAt(rgba, 32, 16, 16), 0) << "the hole";
    // Ten pixels from the middle, between the hole's radius of 0.15 * 32 = 4.8 and the disc's 0.45
    // * 32 = 14.4.
    EXPECT_EQ(AlphaAt(rgba, 32, 16, 26), 255) << "the disc round the hole";
    // A shape painted after the cut covers the hole again.
    PictureShape dot = Shape(PictureShape::Kind::Circle);
    dot.radius = 0.05f;
    // Order in the list decides: a cut affects what was painted before it, not what comes after.
    p.shapes.push_back(dot);
    EXPECT_EQ(AlphaAt(p.Rasterize(), 32, 16, 16), 255);
}

TEST(Picture, ClearPixelsBesideTheEdgeCarryTheShapesColour) {
    // Filtering blends a clear pixel's colour into the edge, so it must not be black.
    Picture p;
    p.width = p.height = 32;
    PictureShape disc = Shape(PictureShape::Kind::Circle);
    disc.color = engine::Color(0.2f, 0.8f, 1.0f, 1);
    disc.radius = 0.3f;
    p.shapes = {disc};
    const std::vector<uint8_t> rgba = p.Rasterize();
    int checked = 0;
    for (int x = 16; x < 32; ++x) {
        // Row 16 runs through the middle, and the disc's edge lies near x = 16 + 0.3 * 32 = 25.6.
        const size_t i = (16u * 32u + x) * 4u;
        if (rgba[i + 3] != 0) continue;
        // The first clear pixels past the edge.
        EXPECT_EQ(rgba[i + 0], 51) << x;
        // The colour is stored at full strength even though alpha is 0: 0.2 * 255 = 51 for red and
        // 1.0 * 255 = 255 for blue.
        EXPECT_EQ(rgba[i + 2], 255) << x;
        if (++checked == 2) break;
    }
    // Makes sure two clear pixels were really found; a row without any would skip the colour
    // checks.
    EXPECT_EQ(checked, 2);
    // Byte 2 is the blue of the corner pixel. Blue is 255 in the disc, so 0 here shows that the
    // colour spreads only near the edge.
    EXPECT_EQ(rgba[2], 0) << "far from any shape the colour stays empty";
}

TEST(Picture, APolygonThatCannotPaintIsNamedWhenLoaded) {
    testing_support::HeadlessWorld w;
    // Loading finishes despite the bad polygon, which is reported as a warning and not thrown.
    // Shapes are counted from zero, so the polygon is shape 1, and the circle before it must add
    // no warning.
    w.assets().LoadText("Flat", R"({ "type": "Picture", "shapes": [ { "shape": "Circle" },
        { "shape": "Polygon", "points": [ [0, 0], [1, 1] ] } ] })");
    const auto warnings = w.log().Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"Flat\": shape 1 is a polygon of 2 points"), std::string::npos)
        << warnings[0];
}

} // namespace
