/*
 * Sums frame timings until the window is full, then publishes per-frame averages and starts again
 * from zero.
 */
#include "devtools/FrameRateCounter.h"

void FrameRateCounter::AddFrame(double frameSeconds, const engine::FrameTimings& t,
                                double presentSeconds) {
    if (frameSeconds < 0) frameSeconds = 0;
    elapsed_ += frameSeconds;
    update_ += t.logic();
    physics_ += t.physics;
    navigation_ += t.navigation;
    render_ += t.render + presentSeconds;
    ++frames_;
    // The second test prevents a division by zero when the window length is zero. Example: 30
    // frames in 0.5 s give 60 fps and 16.67 ms.
    if (elapsed_ < window_ || elapsed_ <= 0) return;
    const double n = frames_;
    figures_.fps = n / elapsed_;
    figures_.frameMs = elapsed_ * 1000 / n;
    figures_.updateMs = update_ * 1000 / n;
    figures_.physicsMs = physics_ * 1000 / n;
    figures_.navigationMs = navigation_ * 1000 / n;
    figures_.renderMs = render_ * 1000 / n;
    ++windows_;
    elapsed_ = update_ = physics_ = navigation_ = render_ = 0;
    frames_ = 0;
}
