// FrameLimiter: holds frames to a target rate on a fixed schedule (so small overruns are made
// up and the average stays on target), starting afresh after a long stall instead of racing
// to catch up. Works on seconds handed in, so it is exact under test; Sleep does the waiting.
#pragma once

namespace engine::desktop {

class FrameLimiter {
public:
    // 0 or less: no limit.
    void SetTargetFrameRate(int fps);
    int targetFrameRate() const { return fps_; }
    double period() const { return period_; }

    // Called once per frame when it is done, at time `now` (seconds); returns how long to wait
    // before the next frame starts.
    double Pace(double now);

    // Waits that long (a coarse sleep, then a short spin for the last part).
    static void Sleep(double seconds);
    // Seconds on a steady clock.
    static double Now();

private:
    int fps_ = 0;
    double period_ = 0;
    double next_ = 0;
    bool started_ = false;
};

} // namespace engine::desktop
