#include "engine/tween/Tween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

namespace tween_ops {

// A handle with no world or no tween system behind it is simply inactive.
#define HG_TWEEN_OP(call)                                                                          \
    if (TweenSystem* s = TweenSystem::Current()) s->call

bool IsActive(TweenId id) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsActive(id);
}
bool IsPlaying(TweenId id) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsPlaying(id);
}
void SetEase(TweenId id, Ease ease) {
    HG_TWEEN_OP(SetEase(id, ease));
}
void SetCustomEase(TweenId id, const CustomEase& ease) {
    HG_TWEEN_OP(SetCustomEase(id, ease));
}
void SetDelay(TweenId id, float seconds) {
    HG_TWEEN_OP(SetDelay(id, seconds));
}
void SetLoops(TweenId id, int loops) {
    HG_TWEEN_OP(SetLoops(id, loops));
}
void SetRealTime(TweenId id, bool realTime) {
    HG_TWEEN_OP(SetRealTime(id, realTime));
}
void SetRelative(TweenId id, bool relative) {
    HG_TWEEN_OP(SetRelative(id, relative));
}
void From(TweenId id, bool relative) {
    HG_TWEEN_OP(From(id, relative));
}
void SetTarget(TweenId id, const Object& target) {
    HG_TWEEN_OP(SetTarget(id, target));
}
void SetCallback(TweenId id, Callback which, TweenCallback&& callback) {
    HG_TWEEN_OP(SetCallback(id, which, std::move(callback)));
}
void Pause(TweenId id) {
    HG_TWEEN_OP(Pause(id));
}
void Play(TweenId id) {
    HG_TWEEN_OP(Play(id));
}
void Kill(TweenId id, bool complete) {
    HG_TWEEN_OP(Kill(id, complete));
}
void Complete(TweenId id) {
    HG_TWEEN_OP(Complete(id));
}
float Duration(TweenId id, bool includeLoops) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Duration(id, includeLoops) : 0.0f;
}
float Elapsed(TweenId id) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Elapsed(id) : 0.0f;
}

#undef HG_TWEEN_OP

} // namespace tween_ops

namespace {
TweenSystem* Builder() {
    return TweenSystem::Current();
}
} // namespace

Sequence& Sequence::Append(const Tween& tween) {
    if (TweenSystem* s = Builder()) s->Add(id_, tween.id(), TweenSystem::Place::Append, 0);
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
    if (TweenSystem* s = Builder()) s->AddInterval(id_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenSystem* s = Builder()) s->AddInterval(id_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (TweenSystem* s = Builder()) s->AddCallback(id_, std::move(callback), true, 0);
    return *this;
}

Sequence& Sequence::InsertCallback(float time, TweenCallback callback) {
    if (TweenSystem* s = Builder()) s->AddCallback(id_, std::move(callback), false, time);
    return *this;
}

} // namespace engine
