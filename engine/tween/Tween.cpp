/*
 * Connects tween handles and the Sequence builder to the tween system. Each call looks up the
 * current TweenSystem anew and passes on the id, so an id is resolved by whichever system is
 * current at that moment. Without a system, changes are dropped, questions answer false or 0, and
 * builder calls add nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

namespace tween_ops {

namespace {
// A handle with no world or no tween system behind it is simply inactive.
template <class F>
void With(F f) {
    // Runs f at once, before returning, which is why the callers' lambdas can capture their
    // arguments by reference.
    if (TweenSystem* s = TweenSystem::Current()) f(*s);
}
} // namespace

bool IsActive(TweenId id) {
    TweenSystem* s = TweenSystem::Current();
    // The null test comes first, so a missing system answers false without being called.
    return s && s->IsActive(id);
}
bool IsPlaying(TweenId id) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsPlaying(id);
}
void SetEase(TweenId id, Ease ease) {
    With([&](TweenSystem& s) { s.SetEase(id, ease); });
}
void SetCustomEase(TweenId id, const CustomEase& ease) {
    With([&](TweenSystem& s) { s.SetCustomEase(id, ease); });
}
void SetDelay(TweenId id, float seconds) {
    With([&](TweenSystem& s) { s.SetDelay(id, seconds); });
}
void SetLoops(TweenId id, int loops) {
    With([&](TweenSystem& s) { s.SetLoops(id, loops); });
}
void SetRealTime(TweenId id, bool realTime) {
    With([&](TweenSystem& s) { s.SetRealTime(id, realTime); });
}
void SetRelative(TweenId id, bool relative) {
    With([&](TweenSystem& s) { s.SetRelative(id, relative); });
}
void From(TweenId id, bool relative) {
    With([&](TweenSystem& s) { s.From(id, relative); });
}
void SetTarget(TweenId id, const Object& target) {
    With([&](TweenSystem& s) { s.SetTarget(id, target); });
}
void SetCallback(TweenId id, Callback which, TweenCallback&& callback) {
    // The named parameter is an lvalue here, so it needs the move. Without a system the lambda
    // never runs and the caller's callback is left untouched.
    With([&](TweenSystem& s) { s.SetCallback(id, which, std::move(callback)); });
}
void Pause(TweenId id) {
    With([&](TweenSystem& s) { s.Pause(id); });
}
void Play(TweenId id) {
    With([&](TweenSystem& s) { s.Play(id); });
}
void Kill(TweenId id, bool complete) {
    With([&](TweenSystem& s) { s.Kill(id, complete); });
}
void Complete(TweenId id) {
    With([&](TweenSystem& s) { s.Complete(id); });
}
float Duration(TweenId id, bool includeLoops) {
    TweenSystem* s = TweenSystem::Current();
    // A result of 0 can therefore also mean that there is no system.
    return s ? s->Duration(id, includeLoops) : 0.0f;
}
float Elapsed(TweenId id) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Elapsed(id) : 0.0f;
}

} // namespace tween_ops

namespace {
// May return null; each Sequence method tests it before use.
TweenSystem* Builder() {
    return TweenSystem::Current();
}
} // namespace

Sequence& Sequence::Append(const Tween& tween) {
    // Place decides where the tween goes; the last argument is a time, which only Insert takes
    // from its caller, while Append and Join pass 0.
    if (TweenSystem* s = Builder()) s->Add(id_, tween.id(), TweenSystem::Place::Append, 0);
    // Returned even when nothing was added, so a chain of calls works without a system.
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenSystem* s = Builder()) s->Add(id_, tween.id(), TweenSystem::Place::Join, 0);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (TweenSystem* s = Builder()) s->Add(id_, tween.id(), TweenSystem::Place::Insert, time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The flag picks the end: false adds the gap after the existing content, true puts it in
    // front.
    if (TweenSystem* s = Builder()) s->AddInterval(id_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenSystem* s = Builder()) s->AddInterval(id_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    // True asks for the end of the sequence; InsertCallback passes false together with its time.
    if (TweenSystem* s = Builder()) s->AddCallback(id_, std::move(callback), true, 0);
    return *this;
}

Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    if (TweenSystem* s = Builder()) s->AddCallback(id_, std::move(callback), false, time);
    return *this;
}

} // namespace engine
