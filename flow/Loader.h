// The boot scene's only job: open the game scene (build index 1), replacing every open scene.
#pragma once

#include "engine/core/Component.h"

class Loader : public engine::Component {
public:
    static constexpr int kGameSceneBuildIndex = 1;

protected:
    void OnBeforeFirstFrame() override;
};
