// Canvas: the root of a UI tree. A screen-space canvas covers the screen: its rectangle is the
// screen size divided by its scale, and it places its own Transform so that canvas units map to
// screen pixels (origin bottom-left). Scaling to the screen either keeps a fixed factor or fits
// the reference resolution (1080 x 1920 by default), matching its width (0), its height (1) or
// a blend between them. A world-space canvas sits where its Transform puts it, sized by its
// RectTransform. Root canvases draw in increasing sort order; a canvas inside another draws as
// part of it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    // How a screen of another shape than the reference is met: by blending width and height
    // (matchWidthOrHeight), or so that the whole reference fits (Expand: the canvas grows along
    // the screen's longer side, so a wide screen keeps a portrait layout whole).
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;
    // The camera that renders a ScreenSpaceCamera canvas (laid out as the overlay is).
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor = 1; // the fixed factor of ConstantPixelSize

    // Canvas units to screen pixels.
    float scale() const;
    static float ScaleToFit(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // No enabled canvas above it.
    bool isRootCanvas() const;
    // A root screen-space canvas sizes and places itself from the screen.
    bool drivesLayout() const { return isScreenSpace() && isRootCanvas(); }
    // The canvas's rectangle in its own space (screen-space: centred, screen size / scale).
    Rect rect() const;
    // Places the Transform for the current screen (screen-space root canvases only).
    void ApplyLayout();

protected:
    void OnCreate() override { ApplyLayout(); }
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
