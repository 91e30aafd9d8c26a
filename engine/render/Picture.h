// Picture: an image drawn by the game from authored shapes instead of a file (icons, markers),
// so the looks stay data and nothing outside the project is shipped. Shapes are laid out on a
// unit square (x right, y up, 0..1) and painted in order, each smoothly edged; a cut shape
// clears what is under it instead (the holes of a gear, a skull's eyes), and a shape repeated
// n times is turned evenly about its repeat centre (the teeth of a gear). Rasterize turns the
// picture into RGBA rows at its pixel size, bottom row first. A sprite named like a picture
// asset is drawn from the picture.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct PictureShape {
    enum class Kind { Circle, Ring, Box, BoxOutline, Line, Arc, Polygon };
    Kind shape = Kind::Circle;
    Color color = Color::White();
    Vec2 center{0.5f, 0.5f};
    Vec2 size{0.5f, 0.5f};              // boxes: full width and height
    float radius = 0.25f;               // circles, rings, arcs; corner radius of boxes
    float width = 0.05f;                // strokes: rings, outlines, lines, arcs
    Vec2 from{0, 0}, to{1, 1};          // lines
    float fromAngle = 0, toAngle = 360; // arcs, degrees anticlockwise from +x
    std::vector<Vec2> points;           // polygons, in order round the edge
    bool cut = false;                   // clears instead of painting
    int repeat = 1;                     // copies, turned evenly about repeatCenter
    Vec2 repeatCenter{0.5f, 0.5f};
};

class Picture : public Asset {
public:
    int width = 128, height = 128;
    std::vector<PictureShape> shapes;

    // Names the shapes that cannot paint (a polygon of fewer than three points).
    void OnLoaded() override;
    // width * height * 4 bytes, the bottom row first.
    std::vector<uint8_t> Rasterize() const;
    // Signed distance from `p` (unit-square space) to the shape's painted area, all its copies
    // included: negative inside.
    static float Distance(const PictureShape& s, Vec2 p);
};

} // namespace engine
