// The scene's main light, reachable game-wide, with the per-theme placements of the light and
// of the camera that ChangeSettingsOnStart applies.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Static.h"
#include "flow/LevelName.h"

#include <vector>

// Where the light goes for one theme: world position and Euler angles in degrees.
struct LightSettings {
    LevelName levelName = LevelName::School;
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 rotaion{0, 0, 0};
};

// Where the camera goes for one theme, as for the light.
struct CameraSettings {
    LevelName levelName = LevelName::School;
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 rotaion{0, 0, 0};
};

class WorldLight : public engine::Component {
public:
    // Set when the light is created; never cleared while the scene lives.
    static engine::Static<engine::Ref<WorldLight>> instance;

    std::vector<LightSettings> lightSettings;
    std::vector<CameraSettings> cameraSettings;

protected:
    void OnCreate() override;
};
