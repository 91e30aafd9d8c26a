/*
 * Runs coroutines as slots in a table, with pooled memory for their frames. Start resumes a
 * routine at once; when it awaits one of the waits, the wait finds the active scheduler, stores
 * the coroutine handle in the current slot and queues the slot number with its generation. The
 * ResumeFixedStep, ResumeFrame and ResumeEndOfFrame rounds later pick up those entries and call
 * Resume, which also cleans up routines that finished, failed or were stopped. Queued entries are
 * not removed when a routine stops; the generation check discards them when their turn comes.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/BlockFreeList.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Errors.h"
#include "engine/core/Immortal.h"

#include <algorithm>
#include <functional>
#include <new>

namespace engine {

// ---- frame pool ---------------------------------------------------------------------------

namespace {
constexpr size_t kGranule = 64;
constexpr size_t kClasses = 32; // up to 2 KiB frames are pooled
constexpr size_t kSlab = 32;    // frames a class takes at once, at the fewest
// Never destroyed: blocks come back from objects torn down at exit.
Immortal<BlockFreeList[kClasses]> g_freeStore;
BlockFreeList (&g_free)[kClasses] = g_freeStore.value;
size_t g_largeFrames = 0;

size_t ClassOf(size_t size) {
    // Rounds up to whole granules, counted from class 0: 1 to 64 bytes give 0, 65 gives 1, 2048
    // gives 31, and 2049 gives 32, which is past the pooled classes.
    return (size + kGranule - 1) / kGranule - 1;
}
} // namespace

void* RoutineFramePool::Allocate(size_t size) {
    size_t c = ClassOf(size);
    if (c >= kClasses) {
        ++g_largeFrames;
        return ::operator new(size);
    }
    return g_free[c].Take((c + 1) * kGranule, kSlab);
}

void RoutineFramePool::Free(void* p, size_t size) {
    // The class is worked out again from the size, so it must be the size given to Allocate, or
    // the block would join the wrong list.
    size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(p);
        return;
    }
    g_free[c].Give(p);
}

size_t RoutineFramePool::HeapAllocations() {
    size_t n = g_largeFrames;
    for (const BlockFreeList& list : g_free)
        n += list.heapAllocations();
    return n;
}

// ---- waits --------------------------------------------------------------------------------

namespace {
// Resume sets the active scheduler only while a routine runs, so a wait awaited from any other
// coroutine throws here.
RoutineScheduler& RequireActive() {
    RoutineScheduler* s = RoutineScheduler::Active();
    if (!s) throw InvalidOperationError("A routine wait was used outside a running routine");
    return *s;
}
} // namespace

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
    RequireActive().WaitGameTime(h, seconds);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
    RequireActive().WaitRealTime(h, seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    RequireActive().WaitNextFrame(h);
}
void NextFixedStep::await_suspend(std::coroutine_handle<> h) const {
    RequireActive().WaitFixedStep(h);
}
void EndOfFrame::await_suspend(std::coroutine_handle<> h) const {
    RequireActive().WaitEndOfFrame(h);
}

// ---- scheduler ----------------------------------------------------------------------------

RoutineScheduler* RoutineScheduler::active_ = nullptr;

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {
    slots_.reserve(1024);
    slots_.push_back(Slot{}); // slot 0 = no routine
    Reserve(1024);
}

RoutineScheduler::~RoutineScheduler() {
    // Destroying the root frame also destroys the child routines it is awaiting, since their
    // Routine objects live in the awaiting frame.
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].inUse && slots_[i].root) slots_[i].root.destroy();
}

void RoutineScheduler::Reserve(size_t n) {
    // One extra slot allows for the reserved slot 0.
    slots_.reserve(n + 1);
    gameTimers_.Reserve(n);
    realTimers_.Reserve(n);
    nextFrame_.reserve(n);
    fixed_.reserve(n);
    endOfFrame_.reserve(n);
    scratch_.reserve(n);
}

uint32_t RoutineScheduler::AcquireSlot() {
    if (firstFree_ != 0) {
        uint32_t i = firstFree_;
        firstFree_ = slots_[i].nextFree;
        return i;
    }
    slots_.push_back(Slot{});
    return static_cast<uint32_t>(slots_.size() - 1);
}

void RoutineScheduler::ReleaseSlot(uint32_t i) {
    Slot& s = slots_[i];
    if (s.owner) {
        // With no previous slot the routine is the head of its owner's list, so the owner must be
        // pointed at the next one.
        if (s.prev)
            slots_[s.prev].next = s.next;
        else
            s.owner->head = s.next;
        if (s.next) slots_[s.next].prev = s.prev;
    }
    // The generation has to survive the reset below; otherwise old handles and queued waits would
    // match the slot's next routine. It skips 0 on wrap-around.
    uint32_t gen = s.generation + 1;
    s = Slot{};
    s.generation = gen == 0 ? 1 : gen;
    s.nextFree = firstFree_;
    firstFree_ = i;
    --running_;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t i = AcquireSlot();
    Slot& s = slots_[i];
    s.root = h;
    s.resumePoint = h;
    s.inUse = true;
    s.owner = owner;
    if (owner) {
        // New routines go to the front: after starting A and then B, the owner's head is B and B's
        // next is A.
        s.next = owner->head;
        if (owner->head) slots_[owner->head].prev = i;
        owner->head = i;
    }
    ++running_;
    // The handle is made before Resume because the routine may end during that call and free its
    // slot; the caller then gets a handle that already reads as stopped.
    RoutineHandle handle{i, s.generation};
    Resume(i);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.slot != 0 && h.slot < slots_.size() && slots_[h.slot].inUse &&
           slots_[h.slot].generation == h.generation && !slots_[h.slot].stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Slot& s = slots_[h.slot];
    if (s.running) {
        // A routine stopping itself (or one of its callers): it ends at its next wait.
        s.stopRequested = true;
        return;
    }
    Destroy(h.slot);
}

void RoutineScheduler::StopAll(RoutineOwner& owner) {
    uint32_t i = owner.head;
    while (i != 0) {
        // Stop may release the slot and clear its links, so the next index is read first.
        uint32_t next = slots_[i].next;
        Stop({i, slots_[i].generation});
        i = next;
    }
}

void RoutineScheduler::Destroy(uint32_t i) {
    Routine::Handle root = slots_[i].root;
    // The slot is released before the frame is destroyed, so destructors of the routine's locals
    // that call the scheduler find the routine already gone.
    ReleaseSlot(i);
    if (root) root.destroy();
}

void RoutineScheduler::Resume(uint32_t i) {
    // A running routine can start another, which nests Resume, so the outer values are saved and
    // put back afterwards.
    RoutineScheduler* previousActive = active_;
    uint32_t previous = current_;
    active_ = this;
    current_ = i;
    slots_[i].running = true;
    std::coroutine_handle<> point = slots_[i].resumePoint;
    // Cleared so that, after the call returns, a set resume point proves that the routine reached
    // one of the scheduler's waits.
    slots_[i].resumePoint = {};
    point.resume();
    current_ = previous;
    active_ = previousActive;
    // The slot is looked up only now because routines started during the resume may have grown
    // slots_ and moved its elements.
    Slot& s = slots_[i];
    s.running = false;
    if (s.root.done()) {
        // The exception is copied out before Destroy frees the promise that holds it. A child's
        // failure arrives here too if no awaiting routine catches it.
        std::exception_ptr error = s.root.promise().exception;
        Destroy(i);
        if (error) ReportFailure(error);
    } else if (s.stopRequested || !s.resumePoint) {
        // Stopped while running, or suspended on something that is not one of our waits.
        Destroy(i);
    }
}

RoutineScheduler::Slot& RoutineScheduler::CurrentSlot(std::coroutine_handle<> h) {
    if (current_ == 0)
        throw InvalidOperationError("A routine wait was used outside a running routine");
    Slot& s = slots_[current_];
    // This is the handle of the innermost awaiting coroutine, which may be a child of the root;
    // when the child ends, its final awaiter continues the parent.
    s.resumePoint = h;
    return s;
}

void RoutineScheduler::WaitGameTime(std::coroutine_handle<> h, float seconds) {
    if (seconds <= 0) return WaitNextFrame(h);
    CurrentSlot(h);
    // The due time is absolute: a wait of 0.5 begun at time 10 is due at 10.5.
    gameTimers_.Add({time_.time + seconds, time_.frameCount, current_, slots_[current_].generation},
                    time_.time);
}

void RoutineScheduler::WaitRealTime(std::coroutine_handle<> h, float seconds) {
    if (seconds <= 0) return WaitNextFrame(h);
    CurrentSlot(h);
    realTimers_.Add(
        {time_.unscaledTime + seconds, time_.frameCount, current_, slots_[current_].generation},
        time_.unscaledTime);
}

void RoutineScheduler::WaitNextFrame(std::coroutine_handle<> h) {
    CurrentSlot(h);
    nextFrame_.push_back({current_, slots_[current_].generation, time_.frameCount});
}

void RoutineScheduler::WaitFixedStep(std::coroutine_handle<> h) {
    CurrentSlot(h);
    fixed_.push_back({current_, slots_[current_].generation, time_.frameCount});
}

void RoutineScheduler::WaitEndOfFrame(std::coroutine_handle<> h) {
    CurrentSlot(h);
    endOfFrame_.push_back({current_, slots_[current_].generation, time_.frameCount});
}

void RoutineScheduler::ResumeQueue(std::vector<Queued>& queue, std::vector<Queued>& scratch,
                                   bool sameFrameToo) {
    // Waits added while the queue runs go to the next round.
    scratch.clear();
    // Swapping empties the queue while keeping both buffers' capacity. The three queues share one
    // scratch buffer, so a round must finish before another begins.
    scratch.swap(queue);
    for (const Queued& q : scratch) {
        // A wait queued in frame 7 is put back while the count is still 7 and resumes in frame 8
        // at the earliest.
        if (!sameFrameToo && q.frame >= time_.frameCount) {
            queue.push_back(q);
            continue;
        }
        Slot& s = slots_[q.slot];
        // Skips entries whose routine has ended, even if the slot now holds another one, and slots
        // with nothing to resume.
        if (!s.inUse || s.generation != q.generation || !s.resumePoint) continue;
        Resume(q.slot);
    }
    scratch.clear();
}

void RoutineScheduler::ResumeTimed(TimerWheel& wheel, double now) {
    wheel.Expire(
        now, time_.frameCount,
        [this](const TimerWheel::Entry& t) {
            Slot& s = slots_[t.slot];
            // The same staleness test as in ResumeQueue, since stopping a routine leaves its timer
            // in the wheel.
            if (!s.inUse || s.generation != t.generation || !s.resumePoint) return;
            Resume(t.slot);
        },
        [this](const TimerWheel::Entry& t, int) { __builtin_prefetch(&slots_[t.slot]); });
}

void RoutineScheduler::ResumeFixedStep() {
    // Entries from the current frame are accepted, because several fixed steps may fall within one
    // frame.
    ResumeQueue(fixed_, scratch_, true);
}

void RoutineScheduler::ResumeFrame() {
    // Next-frame waits resume first, then game timers, then real-time timers.
    ResumeQueue(nextFrame_, scratch_, false);
    ResumeTimed(gameTimers_, time_.time);
    ResumeTimed(realTimers_, time_.unscaledTime);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeQueue(endOfFrame_, scratch_, true);
}

} // namespace engine
