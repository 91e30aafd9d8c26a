// Wall-clock seconds the world's last frame spent in each of its parts, measured by
// World::Frame (a clock read at each boundary, nothing else), for frame-rate counters and
// benchmarks; and the averaged figures a counter shows of them.
#pragma once

namespace engine {

struct FrameTimings {
    double input = 0;      // systems' input update
    double fixedSteps = 0; // OnFixedUpdate and fixed-step routines (not the physics step)
    double physics = 0;    // systems' physics steps, contacts included
    double update = 0;     // pending starts and OnUpdate
    double navigation = 0; // systems' after-update (agents move)
    double routines = 0;   // routines whose waits ended
    double tweens = 0;     // systems' tween update
    double render = 0;     // systems' render
    double endOfFrame = 0; // end-of-frame steps, destruction, a requested scene load
    double total = 0;

    // Everything that is game logic rather than physics, navigation or drawing.
    double logic() const { return input + fixedSteps + update + routines + tweens + endOfFrame; }
};

// Frames per second and milliseconds per frame, the frame split into update (game logic),
// physics, navigation and render.
struct FrameRateFigures {
    double fps = 0;
    double frameMs = 0;
    double updateMs = 0;
    double physicsMs = 0;
    double navigationMs = 0;
    double renderMs = 0;
};

} // namespace engine
