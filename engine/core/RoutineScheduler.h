// Runs the world's timed routines: start, stop, and the resumes of each frame step.
// Slots, queues and heaps are reserved vectors; a steady-state frame allocates nothing.
#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TimerWheel.h"

#include <vector>

namespace engine {

// Intrusive list head of the routines one owner (a component) runs.
struct RoutineOwner {
    uint32_t head = 0;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Routine routine, RoutineOwner* owner);
    void Stop(RoutineHandle handle);
    void StopAll(RoutineOwner& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return running_; }
    bool OwnerHasRoutines(const RoutineOwner& owner) const { return owner.head != 0; }

    // Frame steps, called by the world.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    void Reserve(size_t routines);

    // Used by the waits of the routine being resumed.
    static RoutineScheduler* Active() { return active_; }
    void WaitGameTime(std::coroutine_handle<> h, float seconds);
    void WaitRealTime(std::coroutine_handle<> h, float seconds);
    void WaitNextFrame(std::coroutine_handle<> h);
    void WaitFixedStep(std::coroutine_handle<> h);
    void WaitEndOfFrame(std::coroutine_handle<> h);

private:
    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> resumePoint;
        RoutineOwner* owner = nullptr;
        uint32_t generation = 1;
        uint32_t prev = 0, next = 0; // owner's list
        uint32_t nextFree = 0;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Queued {
        uint32_t slot, generation;
        uint64_t frame;
    };

    uint32_t AcquireSlot();
    void ReleaseSlot(uint32_t index);
    void Resume(uint32_t index);
    void Destroy(uint32_t index);
    Slot& CurrentSlot(std::coroutine_handle<> h);
    void ResumeQueue(std::vector<Queued>& queue, std::vector<Queued>& scratch, bool sameFrameToo);
    void ResumeTimed(TimerWheel& wheel, double now);

    const TimeState& time_;
    std::vector<Slot> slots_;
    uint32_t firstFree_ = 0;
    uint32_t current_ = 0;
    size_t running_ = 0;
    TimerWheel gameTimers_, realTimers_;
    std::vector<Queued> nextFrame_, fixed_, endOfFrame_, scratch_;

    static RoutineScheduler* active_;
};

} // namespace engine
