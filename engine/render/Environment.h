// Environment: puts a theme's EnvironmentSettings in force while it is enabled. The renderer
// uses the one enabled last, so a level's environment takes over from the scene's and gives it
// back when the level goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/EnvironmentSettings.h"

namespace engine {

class Environment : public Component {
public:
    Ref<EnvironmentSettings> settings;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
