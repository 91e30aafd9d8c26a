// FrameRateCounter: the developer panel's frame-rate figures: frames per second and
// milliseconds per frame, with the frame split into update (game logic), physics, navigation
// and render. Averaged over a window of real time and published once per window, so the
// numbers stay readable.
#pragma once

#include "engine/core/FrameTimings.h"

class FrameRateCounter {
public:
    explicit FrameRateCounter(double windowSeconds = 0.5) : window_(windowSeconds) {}

    // One frame: the real seconds since the previous one began, where the world's frame spent
    // its time, and the drawing done after the world's frame (panel, buffer swap), which
    // counts as render.
    void AddFrame(double frameSeconds, const engine::FrameTimings& timings,
                  double presentSeconds = 0);
    // The averages of the last complete window (zeros before the first).
    const engine::FrameRateFigures& figures() const { return figures_; }
    int windowsCompleted() const { return windows_; }

private:
    double window_;
    double elapsed_ = 0, update_ = 0, physics_ = 0, navigation_ = 0, render_ = 0;
    int frames_ = 0;
    int windows_ = 0;
    engine::FrameRateFigures figures_;
};
