// TweenSystem: the world's tween engine. It owns a pool of tween records, advances every
// running tween once per frame in the tween step (after routines, before rendering), and
// calls tween callbacks through the guarded dispatcher.
//
// Timing: a tween advances by the game (or real) delta of every frame after the one it was
// started in; in its own frame it is updated once with no time passed, so its start values are
// taken and a zero-length tween completes before that frame is drawn. A tween of duration d
// started in frame f (f = 0 before the first frame) lands on its end value in frame f + d/dt,
// the frame in which a wait of d seconds started with it ends.
//
// Ending: a tween ends when it completes (OnUpdate, then OnComplete, then OnKill), when it is
// killed (OnKill only), or silently when its target object has been destroyed (OnKill only).
// Records are reused only after the outermost tween call or update that ended them returns,
// so callbacks may start, kill and complete tweens freely.
//
// Memory: records live in fixed chunks that are never freed or moved; once the pool has grown
// to the game's peak, starting and running tweens allocates nothing.
#pragma once

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSlot.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

// What a new value tween drives and how; filled by the Tweens:: functions.
struct TweenSetup {
    TweenMode mode = TweenMode::Lerp;
    Ref<Object> target;
    const TweenAccessor* accessor = nullptr;
    uint8_t mask = 0; // 0: every channel of the accessor
    Vec4 to{0};
    Vec4 params{0};
    int32_t points = 0;
    bool fadeOut = true;
    float duration = 0;
};

class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The world's system (created on first use).
    static TweenSystem& Of(World& world);
    // The current world's system, or null when there is no world or no tween was ever made.
    static TweenSystem* Current();

    void OnTweenUpdate() override;

    TweenId Create(const TweenSetup& setup);
    TweenId CreateSequence();

    // Ends every outermost tween and sequence whose target is `target` (by identity); with
    // `complete`, each first jumps to its end and fires OnComplete. Returns how many ended.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;

    // Live records: outermost tweens and sequences, and what sequences hold.
    size_t LiveCount() const { return live_; }
    size_t Capacity() const { return chunks_.size() * kChunkSize; }
    void Reserve(size_t records);

    // Handle operations (see Tween.h).
    bool IsActive(TweenId id) const { return Find(id) != nullptr; }
    bool IsPlaying(TweenId id) const;
    void SetEase(TweenId id, Ease ease);
    void SetCustomEase(TweenId id, const CustomEase& ease);
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int loops);
    void SetRealTime(TweenId id, bool realTime);
    void SetRelative(TweenId id, bool relative);
    void From(TweenId id, bool relative);
    void SetTarget(TweenId id, const Object& target);
    void SetCallback(TweenId id, tween_ops::Callback which, TweenCallback&& callback);
    void Pause(TweenId id);
    void Play(TweenId id);
    void Kill(TweenId id, bool complete);
    void Complete(TweenId id);
    float Duration(TweenId id, bool includeLoops) const;
    float Elapsed(TweenId id) const;

    enum class Place { Append, Join, Insert };
    void Add(TweenId sequence, TweenId child, Place place, float time);
    void AddCallback(TweenId sequence, TweenCallback&& callback, bool append, float time);
    void AddInterval(TweenId sequence, float seconds, bool prepend);

private:
    static constexpr size_t kChunkSize = 256;
    struct Chunk {
        std::array<TweenSlot, kChunkSize> slots;
        std::array<TweenExtras, kChunkSize> extras;
    };
    // A tween to walk: its record (chunks never move) and the identity it had when listed.
    struct Running {
        TweenSlot* slot;
        uint32_t index, generation;
    };
    class Scope;

    TweenSlot& slot(uint32_t i) { return chunks_[i / kChunkSize]->slots[i % kChunkSize]; }
    const TweenSlot& slot(uint32_t i) const {
        return chunks_[i / kChunkSize]->slots[i % kChunkSize];
    }
    TweenExtras& extras(uint32_t i) { return chunks_[i / kChunkSize]->extras[i % kChunkSize]; }
    const TweenExtras& extras(uint32_t i) const {
        return chunks_[i / kChunkSize]->extras[i % kChunkSize];
    }
    TweenLinks& links(uint32_t i) { return extras(i).links; }
    const TweenLinks& links(uint32_t i) const { return extras(i).links; }
    TweenSlot* Find(TweenId id);
    const TweenSlot* Find(TweenId id) const;
    // Live and not yet started nor nested: timing settings may still change.
    TweenSlot* FindUnlocked(TweenId id, const char* setting);

    uint32_t Acquire();
    void Grow();
    void Flush();
    void CompactRunning();

    // Timeline.
    bool Render(uint32_t index, double position, bool forceDone);
    bool RenderMidway(uint32_t index, TweenSlot& s, Object& target, double position);
    bool RenderChildren(uint32_t index, double time);
    void Rewind(uint32_t index);
    void Capture(uint32_t index);
    void Apply(uint32_t index, float u);
    bool Fire(uint32_t index, tween_ops::Callback which);
    static double FullDuration(const TweenSlot& s);
    int TargetState(uint32_t index) const;

    void CompleteRoot(uint32_t index);
    void End(uint32_t index, bool fireOnKill);

    World& world_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<Running> running_;
    std::vector<uint32_t> ended_;
    uint32_t firstFree_ = kNoTween;
    size_t live_ = 0;
    size_t stale_ = 0; // running entries of tweens that ended or joined a sequence
    int depth_ = 0;
    Rng rng_;
};

} // namespace engine
