// Tween and Sequence: lightweight handles (slot index + generation) to tweens run by the
// world's TweenSystem. Copy them freely. Once a tween has ended (completed, killed, or its
// target destroyed) every handle to it reads as inactive and every call on it does nothing,
// even after its slot has been reused by a new tween.
//
// Settings that change timing (delay, loops, relative, real time) apply until the tween starts
// (its first update) and until it joins a sequence; ease and callbacks may change any time.
// Tweens inside a sequence are driven by it: pause, play, complete and kill act on the
// outermost sequence only.
#pragma once

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenSlot.h"

#include <cstdint>

namespace engine {

struct TweenId {
    uint32_t index = kNoTween;
    uint32_t generation = 0; // 0: none
    bool operator==(const TweenId&) const = default;
};

// The handle operations, on the current world's TweenSystem.
namespace tween_ops {
bool IsActive(TweenId id);
bool IsPlaying(TweenId id);
void SetEase(TweenId id, Ease ease);
void SetCustomEase(TweenId id, const CustomEase& ease);
void SetDelay(TweenId id, float seconds);
void SetLoops(TweenId id, int loops);
void SetRealTime(TweenId id, bool realTime);
void SetRelative(TweenId id, bool relative);
void From(TweenId id, bool relative);
void SetTarget(TweenId id, const Object& target);
enum class Callback { Complete, Update, Kill };
void SetCallback(TweenId id, Callback which, TweenCallback&& callback);
void Pause(TweenId id);
void Play(TweenId id);
void Kill(TweenId id, bool complete);
void Complete(TweenId id);
float Duration(TweenId id, bool includeLoops);
float Elapsed(TweenId id);
} // namespace tween_ops

template <class Self>
class TweenControls {
public:
    TweenId id() const { return id_; }
    explicit operator bool() const { return IsActive(); }
    // Running, paused or waiting for its delay; false once ended (or for an empty handle).
    bool IsActive() const { return tween_ops::IsActive(id_); }
    bool IsPlaying() const { return tween_ops::IsPlaying(id_); }

    Self& SetEase(Ease ease) { return Do(tween_ops::SetEase, ease); }
    // A curve of the caller's: `float Owner::Evaluate(float t) const`. Linear once the owner
    // (an engine object) is destroyed.
    template <auto Method, class C>
    Self& SetEase(const C& owner) {
        CustomEase e;
        e.object = &owner;
        e.method = [](const void* o, float t) -> float {
            return (static_cast<const C*>(o)->*Method)(t);
        };
        if constexpr (std::is_base_of_v<Object, C>) {
            e.ownerSlot = owner.slot();
            e.ownerGeneration = owner.generation();
        }
        tween_ops::SetCustomEase(id_, e);
        return self();
    }
    Self& SetEase(float (*curve)(float t)) {
        CustomEase e;
        e.function = curve;
        tween_ops::SetCustomEase(id_, e);
        return self();
    }
    Self& SetDelay(float seconds) { return Do(tween_ops::SetDelay, seconds); }
    // Plays `loops` times, restarting from the start each time; -1 repeats endlessly.
    Self& SetLoops(int loops) { return Do(tween_ops::SetLoops, loops); }
    // true: advances on real time, unaffected by the time scale. Default: game time.
    Self& SetUpdate(bool realTime) { return Do(tween_ops::SetRealTime, realTime); }
    // The end value is an offset from the value at the start.
    Self& SetRelative(bool relative = true) { return Do(tween_ops::SetRelative, relative); }
    // Swaps the ends: the target jumps to the given value now and tweens back to its current
    // one (with `relative`, the given value is an offset from the current one).
    Self& From(bool relative = false) { return Do(tween_ops::From, relative); }
    // The object Tweens::Kill(target) matches (sequences have none unless given one).
    Self& SetTarget(const Object& target) {
        tween_ops::SetTarget(id_, target);
        return self();
    }

    Self& OnComplete(TweenCallback callback) { return On(tween_ops::Callback::Complete, callback); }
    Self& OnUpdate(TweenCallback callback) { return On(tween_ops::Callback::Update, callback); }
    Self& OnKill(TweenCallback callback) { return On(tween_ops::Callback::Kill, callback); }
    template <auto Method, class C>
    Self& OnComplete(C* object) {
        return OnComplete(TweenCallback::Member<Method>(object));
    }
    template <auto Method, class C>
    Self& OnUpdate(C* object) {
        return OnUpdate(TweenCallback::Member<Method>(object));
    }
    template <auto Method, class C>
    Self& OnKill(C* object) {
        return OnKill(TweenCallback::Member<Method>(object));
    }

    Self& Pause() {
        tween_ops::Pause(id_);
        return self();
    }
    Self& Play() {
        tween_ops::Play(id_);
        return self();
    }
    // Ends the tween; with `complete`, it first jumps to its end and fires OnComplete.
    void Kill(bool complete = false) { tween_ops::Kill(id_, complete); }
    // Jumps to the end (an endless tween: the end of its current loop), fires OnComplete, ends.
    void Complete() { tween_ops::Complete(id_); }

    float Duration(bool includeLoops = true) const {
        return tween_ops::Duration(id_, includeLoops);
    }
    // Seconds played since the start (delay included).
    float Elapsed() const { return tween_ops::Elapsed(id_); }

protected:
    TweenControls() = default;
    explicit TweenControls(TweenId id) : id_(id) {}
    TweenId id_;

private:
    Self& self() { return static_cast<Self&>(*this); }
    template <class F, class A>
    Self& Do(F f, A a) {
        f(id_, a);
        return self();
    }
    Self& On(tween_ops::Callback which, TweenCallback& callback) {
        tween_ops::SetCallback(id_, which, std::move(callback));
        return self();
    }
};

class Tween : public TweenControls<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenControls(id) {}
    bool operator==(const Tween& o) const { return id_ == o.id_; }
};

class Sequence : public TweenControls<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenControls(id) {}
    operator Tween() const { return Tween(id_); }

    // Building (before the sequence's first update). A tween added here must not have started
    // and must not belong to another sequence.
    // After everything added so far.
    Sequence& Append(const Tween& tween);
    // At the start of the previously added tween.
    Sequence& Join(const Tween& tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Shifts everything added so far later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float time, TweenCallback callback);
    template <auto Method, class C>
    Sequence& AppendCallback(C* object) {
        return AppendCallback(TweenCallback::Member<Method>(object));
    }
};

} // namespace engine
