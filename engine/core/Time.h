// Game time (scaled) and real time (unscaled). The world advances it once per frame with the
// real delta it is given, so headless runs are exact: same deltas, same run.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
    float deltaTime = 0;         // game seconds of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0; // real seconds of this frame
    double time = 0;             // game seconds since the world began
    double unscaledTime = 0;     // real seconds since the world began
    double fixedTime = 0;        // game time of the current or last fixed step
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    float frameDeltaTime = 0; // the frame's game delta, also during fixed steps
};

// Static access to the current world's clock, for game code.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

} // namespace engine
