// The level-side front inside every level template: the wave manager calls Win() when the last
// wave is beaten, the losing window calls Loose() when the player gives up. Both turn into the
// events of the level root the level manager listens to.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "flow/Level.h"
#include "framework/GlobalEvent.h"

class CostomLevelManager : public engine::Component {
    HG_REFLECTED(CostomLevelManager);

public:
    // The level root of the same template; required.
    engine::Ref<Level> level;
    // The win channel; optional. When the level manager holds the same channel, a win raises it
    // twice: here first, then after the level manager has announced the win.
    engine::Ref<My::Scriptables::Event::GlobalEvent> OnWIn;
    // Coins a win of this level grants before the victory dial's multiplier.
    int baseReward = 50;

    static constexpr float kLooseDelay = 1.0f; // seconds of real time

    void Win();
    // The level reports its loss one second (real time) later; dropped if the level goes first.
    void Loose();

private:
    void LevelLoose();
};
