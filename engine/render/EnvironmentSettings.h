// EnvironmentSettings: how a theme's world is lit and what surrounds it, authored once per theme
// (assets/environments/) and put in force by an Environment component in the level:
//   - a sky behind everything, blended from the colour straight up through the horizon's to the
//     colour straight down, by the height of the view direction;
//   - a hemisphere ambient (light from above in one colour, from below in another) in place of
//     the light's flat ambient, and a tint on the sun (the scene's first light);
//   - a rim light that outlines surfaces facing away from the viewer, as strong as their
//     material's `rim` says;
//   - fog by depth along the view, from nothing at `fogStart` to `fogMax` of the fog colour at
//     `fogEnd` metres;
//   - the colour and softness of the blob shadows under characters (a renderer's shadowRadius),
//     which lie on the ground at `groundHeight` and fade out as a character rises to
//     `shadowFadeHeight` above it, by then `shadowShrink` of their size smaller.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

namespace engine {

// Left out, a value does nothing of note: a black sky, a grey ambient like the light's own, no
// fog, no shadows.
class EnvironmentSettings : public Asset {
public:
    Color skyTop = Color::Black();
    Color skyHorizon = Color::Black();
    Color skyBottom = Color::Black();
    // Above 1 the horizon's colour reaches further up and down.
    float skyCurve = 1;

    Color ambientSky{0.2f, 0.2f, 0.2f, 1};
    Color ambientGround{0.2f, 0.2f, 0.2f, 1};
    Color sunTint = Color::White();

    Color rimColor = Color::White();
    float rimWidth = 3; // a power: higher keeps the rim closer to the outline

    Color fogColor = Color::Black();
    float fogStart = 0;
    float fogEnd = 100;
    float fogMax = 0;

    Color shadowColor = Color::Clear(); // alpha: darkness at a blob's middle
    float shadowSoftness = 0.5f;        // part of the radius over which a blob fades out
    float groundHeight = 0;
    float shadowFadeHeight = 5;
    float shadowShrink = 0;
};

} // namespace engine
