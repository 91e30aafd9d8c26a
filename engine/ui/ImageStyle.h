// ImageStyle: how an image's rectangle is coloured, shaped and set off the ground, shared by
// the images that name it ("style": "@Name"; authored in assets/ui/styles/): a colour, rounded
// corners, a top-to-bottom shade and shadows laid under it. Sizes are in the canvas's units, so
// a style keeps its proportions on every screen.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

// A copy of the image's shape under it: moved by `offset`, grown by `spread` (a negative spread
// shrinks it), its edge faded over `blur`. No blur and no offset makes an outline.
struct ImageShadow {
    Color color = Color::Black();
    Vec2 offset{0, 0};
    float blur = 0;
    float spread = 0;
};

class ImageStyle : public Asset {
public:
    // Multiplies the image's own colour, which stays a tint (white: the style's colour as is;
    // a greyed-out button greys it).
    Color color = Color::White();
    // At most half the shorter side, which makes a pill (or a disc of a square).
    float cornerRadius = 0;
    // Multiplies the image's colour at its bottom edge, fading to none at the top.
    Color bottomShade = Color::White();
    // Drawn first to last, all under the image.
    std::vector<ImageShadow> shadows;
};

} // namespace engine
