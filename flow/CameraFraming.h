// Fits the main camera to the level for the screen it draws on. The theme turns the camera and
// places it for one shape of screen; this keeps the theme's turn and moves the camera so that
// everything marked CameraFramed lies inside the part of the screen the heads-up display leaves
// free (below `hudTop`, above `hudBottom`, inside the side margins) on any screen shape. It fits
// again whenever the level, the screen's size or the theme's placement changes, and costs a few
// compares on other frames.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"

#include <vector>

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

class CameraFraming : public engine::Component {
public:
    // HUD bands the field stays clear of; either may be left out.
    engine::Ref<engine::RectTransform> hudTop;
    engine::Ref<engine::RectTransform> hudBottom;
    // Free fraction of the screen width kept at each side.
    float sideMargin = 0.02f;
    // Free fraction of the screen height kept between the field and each band.
    float bandMargin = 0.01f;

    // Fits now, whatever changed. Returns false when nothing in the scene is marked.
    bool Fit();
    // The screen part the field is fitted into, in pixels from the bottom-left corner.
    engine::Rect FieldRect() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    static int Insets();

    engine::Ref<engine::Camera> camera_;
    std::vector<engine::Vec3> corners_;
    std::vector<class CameraFramed*> marks_;
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
    int fittedInsets_ = -1;
    unsigned fittedMarks_ = ~0u;
    engine::Vec3 fittedPosition_{0, 0, 0};
    engine::Quat fittedRotation_{1, 0, 0, 0};
};
