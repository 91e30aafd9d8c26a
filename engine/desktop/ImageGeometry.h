// ImageGeometry: the triangles that show an image inside its rectangle: the whole rectangle,
// or for a filled image only its `fillAmount` share, cut straight (horizontal, vertical) or as
// a sweep about a corner (90°), an edge's middle (180°) or the centre (360°). Radial origins
// count from the bottom, clockwise: corners bottom-left, top-left, top-right, bottom-right;
// sides bottom, left, top, right. Texture coordinates run 0..1 across the rectangle.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/Image.h"

#include <vector>

namespace engine::desktop {

struct ImageShape {
    Image::Type type = Image::Type::Simple;
    Image::FillMethod method = Image::FillMethod::Radial360;
    int origin = 0;
    bool clockwise = true;
    float fillAmount = 1;

    static ImageShape Of(const Image& image);
};

struct ShapeVertex {
    Vec2 position{0, 0}; // in the rectangle's space
    Vec2 uv{0, 0};
};

// Appends whole triangles (three vertices each) to `out`.
void BuildImageGeometry(const ImageShape& shape, const Rect& rect, std::vector<ShapeVertex>& out);

// The rectangle a picture of this aspect (width / height) takes inside `rect` when it keeps
// its proportions, centred.
Rect FitAspect(const Rect& rect, float aspect);

} // namespace engine::desktop
