// The pooled record behind one tween, sequence or sequence callback. Plain data, owned and
// recycled by TweenSystem; game code holds Tween handles, never these.
#pragma once

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>

namespace engine {

inline constexpr uint32_t kNoTween = 0xFFFFFFFFu;

enum class TweenMode : uint8_t {
    Lerp,      // component-wise between two values (positions, scales, floats, colours)
    Slerp,     // between two rotations, the shorter way
    EulerLerp, // Euler degrees component-wise (turns beyond 360 allowed)
    LookAt,    // world rotation toward a point fixed at the start
    Jump,      // a position along hops
    Shake,     // around the start value
    Punch,     // a damped swing around the start value
    Sequence,  // plays its children on one timeline
    Callback,  // a sequence's callback: fires once when reached
};

// A curve supplied by the caller instead of a standard one.
struct CustomEase {
    float (*function)(float t) = nullptr;                   // a plain function, or
    float (*method)(const void* object, float t) = nullptr; // a member of `object`
    const void* object = nullptr;
    uint32_t ownerSlot = 0, ownerGeneration = 0; // skipped (linear) once gone
};

struct alignas(64) TweenSlot {
    enum Flag : uint32_t {
        kStarted = 1u << 0,   // start values captured
        kCompleted = 1u << 1, // completion reached (OnComplete fired)
        kPaused = 1u << 2,
        kRealTime = 1u << 3, // advances on real time
        kRelative = 1u << 4,
        kFromApplied = 1u << 5, // start and end already fixed by From()
        kLocked = 1u << 6,      // inside a sequence: timing can no longer change
        kHasTarget = 1u << 7,   // a target was bound (its loss ends the tween)
        kRendering = 1u << 8,
        kCompleteRequested = 1u << 9,
        kHasOnUpdate = 1u << 10,
        kHasCustomEase = 1u << 11,
    };

    // What the frame's walk reads comes first, in as few cache lines as possible.
    // Identity: 0 while free or dead; a value never reused otherwise.
    uint32_t generation = 0;
    uint32_t flags = 0;
    TweenMode mode = TweenMode::Lerp;
    Ease ease = kDefaultEase;
    uint8_t mask = 0;     // components of the value this tween writes
    uint8_t channels = 0; // components the target's value has
    int32_t loops = 1;    // -1: endless
    float delay = 0;
    float duration = 0; // one loop; for a sequence, its content
    uint32_t parent = kNoTween;
    int32_t loopIndex = 0;
    double position = 0; // seconds into its own timeline, delay included
    double invDuration = 0;
    uint64_t createdFrame = 0;
    Ref<Object> target;
    const TweenAccessor* accessor = nullptr;
    Vec4 from{0}, to{0};
};

// The frame's walk reads two cache lines per tween.
static_assert(sizeof(TweenSlot) <= 128, "keep the walked record within two cache lines");

// Where a tween sits in its sequence, and the pool's free list.
struct TweenLinks {
    uint32_t firstChild = kNoTween, lastChild = kNoTween;
    uint32_t prevSibling = kNoTween, nextSibling = kNoTween;
    double startInParent = 0;
    double lastInsert = 0; // where Join places the next child
    uint32_t nextFree = kNoTween;
};

// The shape of jumps, shakes and punches.
struct TweenShapeData {
    Vec4 params{0}; // jump: power, hops; shake: strength xyz, randomness; punch: -, elasticity
    uint32_t seed = 0;
    int32_t points = 0;
    bool fadeOut = true;
};

// Rarely touched parts, kept apart so the update walk stays dense.
struct TweenExtras {
    TweenLinks links;
    TweenShapeData shape;
    TweenCallback onComplete, onUpdate, onKill;
    CustomEase customEase;
};

} // namespace engine
