// Pictures drawn from shapes: where each shape paints, its smoothed edge and the painting order.
#include "engine/render/Picture.h"

#include <gtest/gtest.h>

using engine::Picture;
using engine::PictureShape;

namespace {

uint8_t AlphaAt(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
}

PictureShape Shape(PictureShape::Kind kind) {
    PictureShape s;
    s.shape = kind;
    return s;
}

TEST(Picture, ShapesPaintInsideAndNotOutside) {
    struct Case {
        const char* name;
        PictureShape shape;
        engine::Vec2 inside, outside;
    };
    PictureShape ring = Shape(PictureShape::Kind::Ring);
    ring.radius = 0.3f;
    ring.width = 0.1f;
    PictureShape box = Shape(PictureShape::Kind::Box);
    box.size = {0.6f, 0.2f};
    box.radius = 0;
    PictureShape line = Shape(PictureShape::Kind::Line);
    line.from = {0.1f, 0.1f};
    line.to = {0.9f, 0.1f};
    line.width = 0.1f;
    PictureShape arc = Shape(PictureShape::Kind::Arc); // the right-hand quarter only
    arc.radius = 0.3f;
    arc.width = 0.1f;
    arc.fromAngle = -45;
    arc.toAngle = 45;
    const Case cases[] = {
        {"circle", Shape(PictureShape::Kind::Circle), {0.5f, 0.5f}, {0.9f, 0.9f}},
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
    const size_t ringed = (32u * 64u + 50u) * 4u; // inside the red disc, outside the blue
    EXPECT_EQ(rgba[ringed + 0], 255);
    // Somewhere along the row the edge is neither clear nor solid.
    bool partial = false;
    for (int x = 32; x < 64; ++x) {
        const uint8_t a = AlphaAt(rgba, 64, x, 32);
        partial = partial || (a > 0 && a < 255);
    }
    EXPECT_TRUE(partial);
}

} // namespace
