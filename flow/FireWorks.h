// The canvas that shows the victory fireworks, reachable game-wide so the main camera can make
// itself that canvas's camera. It must be created before the main camera.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

class FireWorks : public engine::Component {
public:
    static engine::Static<engine::Ref<FireWorks>> instance;

    engine::Ref<engine::Canvas> canvas;

    // Makes `camera` the camera that renders the fireworks canvas.
    void ChangeRenderCamera(engine::Camera& camera);

protected:
    void OnCreate() override;
};
