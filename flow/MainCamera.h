// The main camera, reachable game-wide (the gate's health bar and the off-screen indicators
// read it). On creation it hands its camera to the fireworks canvas, which must exist already.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "engine/render/Camera.h"

class MainCamera : public engine::Component {
public:
    static engine::Static<engine::Ref<MainCamera>> instance;
    static engine::Static<engine::Ref<engine::Camera>> instanceCamera;

protected:
    void OnCreate() override;
};
