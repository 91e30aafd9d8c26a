/*
 * Computes frame waits from a schedule in next_ that moves on by one period per frame, whatever
 * the frame really took. Pace takes a time such as Now() returns, and its result goes to Sleep.
 */
#include "engine/desktop/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace engine::desktop {

void FrameLimiter::SetTargetFrameRate(int fps) {
    if (fps == fps_) return;
    fps_ = fps > 0 ? fps : 0;
    period_ = fps_ > 0 ? 1.0 / fps_ : 0;
    started_ = false;
}

double FrameLimiter::Pace(double now) {
    if (period_ <= 0) return 0;
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    double wait = next_ - now;
    // With a period of 0.02 and next_ at 1.00, time 1.01 returns 0 and sets next_ to 1.02, while
    // 1.05 restarts the schedule at 1.07.
    if (wait < -period_) {
        // More than a frame behind: no burst of catch-up frames.
        next_ = now + period_;
        return 0;
    }
    next_ += period_;
    return wait > 0 ? wait : 0;
}

double FrameLimiter::Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FrameLimiter::Sleep(double seconds) {
    if (seconds <= 0) return;
    const double end = Now() + seconds;
    constexpr double kSpin = 0.0015;
    if (seconds > kSpin)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds - kSpin));
    while (Now() < end)
        std::this_thread::yield();
}

} // namespace engine::desktop
