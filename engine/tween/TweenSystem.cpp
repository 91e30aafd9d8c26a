/*
 * Runs tweens and sequences from a chunked pool of records that handles reach by index and
 * generation. Each frame OnTweenUpdate walks the running list, moves every unpaused root along and
 * writes eased values through its accessor; a sequence has no entries for its children and renders
 * them itself from its own timeline. User callbacks may create, kill or complete tweens at any
 * point, so ending a record only zeroes its generation, and Scope recycles it when the outermost
 * call returns. Code that has fired a callback must therefore compare generations before it
 * touches the record again.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Entity.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/tween/EaseCurves.h"
#include "engine/tween/TweenShapes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Float frame deltas summed in double land a hair short of round durations; this much short
// of the end counts as the end.
constexpr double kEndTolerance = 1e-5;

// Generations are unique across worlds, so a handle kept from an earlier world never matches.
uint32_t g_lastGeneration = 0;
// Skips 0 when the counter wraps, because 0 marks a free record and an empty handle.
uint32_t NextGeneration() {
    if (++g_lastGeneration == 0) ++g_lastGeneration;
    return g_lastGeneration;
}

// The last world looked up and its system, kept so that handle calls avoid the lookup. Both are
// set and cleared together.
World* g_cachedWorld = nullptr;
TweenSystem* g_cachedSystem = nullptr;

// Values travel as Vec4 in x, y, z, w order, while the Quat constructor takes w first.
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
Vec4 ToVec4(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

float Sanitize(float seconds) {
    return seconds > 0 ? seconds : 0;
} // also maps NaN to 0

// Writes the value at eased progress u into the live target.
void ApplyTo(TweenSlot& s, const TweenShapeData& shape, Object& o, float u) {
    if (!s.accessor) return;
    Vec4 v;
    switch (s.mode) {
    case TweenMode::Lerp:
        v = s.from * (1 - u) + s.to * u;
        break;
    case TweenMode::Slerp:
    case TweenMode::LookAt:
        // The ends are returned as stored, so a finished rotation lands exactly on its target
        // instead of on a rounded slerp result.
        v = u == 0 ? s.from : u == 1 ? s.to : ToVec4(glm::slerp(ToQuat(s.from), ToQuat(s.to), u));
        break;
    case TweenMode::EulerLerp:
        v = ToVec4(QuatFromEuler(Vec3(s.from * (1 - u) + s.to * u)));
        break;
    case TweenMode::Jump:
        v = s.from * (1 - u) + s.to * u;
        // The hop is added to y on top of the straight path. It is 0 at u = 0 and u = 1, so the
        // jump still ends at s.to.
        v.y += shape.params.x * JumpHeight(u, static_cast<int>(shape.params.y));
        break;
    case TweenMode::Shake: {
        const ShakeShape path{Vec3(shape.params), shape.points, shape.params.w, shape.fadeOut,
                              shape.seed};
        v = s.from + Vec4(ShakeOffset(path, u), 0);
        break;
    }
    case TweenMode::Punch:
        // For a punch, s.to holds the punch vector, not an end value.
        v = s.from + s.to * PunchFactor(u, shape.points, shape.params.y);
        break;
    case TweenMode::Sequence:
    case TweenMode::Callback:
        return;
    }
    // Both are bit masks, so equal means that the tween writes the whole value and the current one
    // need not be read.
    if (s.mask == s.channels) {
        s.accessor->set(o, v);
        return;
    }
    // Only some components: the others stay as they are now (other tweens may drive them).
    Vec4 cur = s.accessor->get(o);
    // A y-only tween has mask 2: bit 1 is set, so cur[1] is replaced and x and z keep what was
    // just read.
    for (int k = 0; k < 4; ++k)
        if (s.mask & (1 << k)) cur[k] = v[k];
    s.accessor->set(o, cur);
}

// The eased progress at normalised time t.
float EaseAt(const TweenSlot& s, const TweenExtras& x, float t) {
    if (!(s.flags & TweenSlot::kHasCustomEase)) return ease_detail::Evaluate(s.ease, t);
    const CustomEase& e = x.customEase;
    // Without an owner slot nothing tells whether the object still exists, so such an object must
    // outlive the tween.
    if (e.ownerSlot != 0 && !ObjectTable::Alive(e.ownerSlot, e.ownerGeneration)) return t;
    // Starting from t means that a curve which leaves the guarded call early counts as linear.
    float r = t;
    Guarded([&] { r = e.function ? e.function(t) : e.method ? e.method(e.object, t) : t; });
    return r;
}

// A standard curve, the default one written out so the common tween needs no call.
inline float StandardEase(Ease ease, float t) {
    if (ease != kDefaultEase) return ease_detail::Evaluate(ease, t);
    // Must give the same result as ease_detail::Evaluate for the default ease, since other paths
    // use that one. The first test also turns NaN into 0.
    return !(t > 0) ? 0 : t >= 1 ? 1 : ease_detail::OutPow(t, 2);
}

// Local to this file, so the frame's walk calls it directly.
bool MidwayUpdate(TweenSlot& s, const TweenExtras& x, Object& target, double position) {
    // Relies on Sequence and Callback being the last two modes. Looping tweens are left to Render,
    // which works out the loop index.
    if (!(s.flags & TweenSlot::kStarted) || s.loops != 1 || s.mode >= TweenMode::Sequence)
        return false;
    const double local = position - s.delay;
    // With delay 1 and duration 2, position 2 gives local 1 and t = 0.5. Position 3 fails the
    // test, so Render handles the completion.
    if (!(local >= 0 && local + kEndTolerance < s.duration)) return false;
    // Written only after every test has passed, so a false return leaves the record untouched for
    // Render.
    s.position = position;
    const float u = EaseAt(s, x, static_cast<float>(local * s.invDuration));
    Guarded([&] { ApplyTo(s, x.shape, target, u); });
    return true;
}

} // namespace

// Records ended inside a call are recycled when the outermost call returns.
class TweenSystem::Scope {
public:
    explicit Scope(TweenSystem& s) : s_(s) { ++s_.depth_; }
    // Nested calls, such as a Kill from inside a callback, only lower the count. Indices still in
    // use further up the stack are thus not handed to new tweens.
    ~Scope() {
        if (--s_.depth_ == 0) s_.Flush();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TweenSystem& s_;
};

// The generator has a fixed seed, so the same order of tween creation gives the same shake seeds.
TweenSystem::TweenSystem(World& world) : world_(world), rng_(0x7E3E5EEDu) {
    running_.reserve(1024);
    ended_.reserve(256);
    chunks_.reserve(64);
    Grow();
    g_cachedWorld = &world;
    g_cachedSystem = this;
}

TweenSystem::~TweenSystem() {
    // A newer world may own the cache by now, so it is cleared only if it still points here. Left
    // behind, it would dangle, and another world at the same address would match it.
    if (g_cachedSystem == this) {
        g_cachedSystem = nullptr;
        g_cachedWorld = nullptr;
    }
}

TweenSystem& TweenSystem::Of(World& world) {
    if (&world == g_cachedWorld && g_cachedSystem) return *g_cachedSystem;
    TweenSystem& s = world.System<TweenSystem>();
    g_cachedWorld = &world;
    g_cachedSystem = &s;
    return s;
}

// Returns null when there is no current world or it has no tween system yet, so callers must
// check. A failed lookup leaves the cache as it was.
TweenSystem* TweenSystem::Current() {
    World* w = World::TryCurrent();
    if (!w) return nullptr;
    if (w == g_cachedWorld && g_cachedSystem) return g_cachedSystem;
    TweenSystem* s = w->FindSystem<TweenSystem>();
    if (s) {
        g_cachedWorld = w;
        g_cachedSystem = s;
    }
    return s;
}

// ---- pool ---------------------------------------------------------------------------------

void TweenSystem::Grow() {
    const uint32_t base = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    chunks_.push_back(std::make_unique<Chunk>());
    // Pushed from the highest index down, so records are handed out in rising order and tweens
    // created together lie next to each other.
    for (uint32_t i = kChunkSize; i-- > 0;) {
        links(base + i).nextFree = firstFree_;
        firstFree_ = base + i;
    }
}

// Grows by whole chunks, so the capacity may end up above the request. It never shrinks the pool.
void TweenSystem::Reserve(size_t records) {
    while (Capacity() < records)
        Grow();
}

// Hands out a cleared record with a fresh generation. Callbacks and the custom ease are not reset
// here because Flush emptied them when the record was recycled.
uint32_t TweenSystem::Acquire() {
    if (firstFree_ == kNoTween) Grow();
    const uint32_t i = firstFree_;
    TweenSlot& s = slot(i);
    TweenExtras& x = extras(i);
    // The next free index lives in the links, so it has to be read before they are cleared.
    firstFree_ = x.links.nextFree;
    x.links = {};
    x.shape = {};
    s = TweenSlot{};
    s.generation = NextGeneration();
    // Lets the frame walk give a new tween a zero step in the frame it was created, whenever in
    // the frame that was.
    s.createdFrame = world_.time().frameCount;
    ++live_;
    return i;
}

void TweenSystem::Flush() {
    ++depth_; // a callable's destructor that calls back in must not flush again
    // Walks by index and reads the size each time, because destroying a callable may end more
    // tweens and append to the list.
    for (size_t k = 0; k < ended_.size(); ++k) {
        const uint32_t i = ended_[k];
        TweenExtras& x = extras(i);
        x.onComplete.Reset();
        x.onUpdate.Reset();
        x.onKill.Reset();
        x.customEase = {};
        TweenSlot& s = slot(i);
        s.target.Reset();
        // The record joins the free list only after its callables are gone; otherwise a destructor
        // that creates a tween could be given this record half cleared.
        x.links.nextFree = firstFree_;
        firstFree_ = i;
    }
    ended_.clear();
    --depth_;
}

// Drops the entries of ended tweens and of those that joined a sequence, keeping the order of the
// rest. It moves entries, so no walk over running_ may be in progress.
void TweenSystem::CompactRunning() {
    size_t w = 0;
    for (size_t r = 0; r < running_.size(); ++r) {
        const Running e = running_[r];
        const TweenSlot& s = *e.slot;
        if (s.generation == e.generation && s.parent == kNoTween) running_[w++] = e;
    }
    running_.resize(w);
    stale_ = 0;
}

TweenSlot* TweenSystem::Find(TweenId id) {
    // An ended record has generation 0 too, so without the first test an empty handle could match
    // it.
    if (id.generation == 0 || id.index >= Capacity()) return nullptr;
    TweenSlot& s = slot(id.index);
    return s.generation == id.generation ? &s : nullptr;
}

const TweenSlot* TweenSystem::Find(TweenId id) const {
    if (id.generation == 0 || id.index >= Capacity()) return nullptr;
    const TweenSlot& s = slot(id.index);
    return s.generation == id.generation ? &s : nullptr;
}

TweenSlot* TweenSystem::FindUnlocked(TweenId id, const char* setting) {
    TweenSlot* s = Find(id);
    if (!s) return nullptr;
    // A tween waiting out its delay is not yet started, but its position is above 0, which is what
    // locks it here.
    if ((s->flags & (TweenSlot::kStarted | TweenSlot::kLocked)) || s->position > 0) {
        Log::Warning(std::string("Tween: ") + setting +
                     " is ignored once a tween has started or joined a sequence; set it right "
                     "after creating the tween");
        return nullptr;
    }
    return s;
}

// ---- creation -----------------------------------------------------------------------------

TweenId TweenSystem::Create(const TweenSetup& setup) {
    // Compacting only between walks keeps the walks' indices valid.
    if (depth_ == 0 && running_.size() == running_.capacity()) CompactRunning();
    const uint32_t i = Acquire();
    TweenSlot& s = slot(i);
    s.mode = setup.mode;
    s.target = setup.target;
    s.accessor = setup.accessor;
    // Without an accessor there are no channels, and ApplyTo returns before writing anything.
    s.channels = setup.accessor ? setup.accessor->channels : 0;
    // A mask of 0 in the setup means all channels. Bits that the value does not have are dropped,
    // so a full mask compares equal to channels and takes the short path.
    s.mask = setup.mask ? static_cast<uint8_t>(setup.mask & s.channels) : s.channels;
    s.to = setup.to;
    TweenShapeData& shape = extras(i).shape;
    shape.params = setup.params;
    shape.points = setup.points;
    shape.fadeOut = setup.fadeOut;
    s.duration = Sanitize(setup.duration);
    // Drawn for every tween, not just shakes, so adding any tween shifts the seeds of those
    // created after it.
    shape.seed = rng_.NextU32();
    // Set even if the target is already gone; the first update then ends the tween.
    if (setup.accessor) s.flags |= TweenSlot::kHasTarget;
    // The entry keeps the record's address next to its index. Growing the pool adds a chunk and
    // moves no existing record, so the pointer stays valid.
    running_.push_back({&s, i, s.generation});
    return {i, s.generation};
}

// The sequence starts with duration 0 and grows as children and intervals are added. One left
// empty completes at its first update.
TweenId TweenSystem::CreateSequence() {
    if (depth_ == 0 && running_.size() == running_.capacity()) CompactRunning();
    const uint32_t i = Acquire();
    TweenSlot& s = slot(i);
    s.mode = TweenMode::Sequence;
    running_.push_back({&s, i, s.generation});
    return {i, s.generation};
}

// ---- settings -----------------------------------------------------------------------------

bool TweenSystem::IsPlaying(TweenId id) const {
    const TweenSlot* s = Find(id);
    if (!s) return false;
    // Only the outermost sequence carries the pause state, so a child plays whenever its root
    // does.
    while (s->parent != kNoTween)
        s = &slot(s->parent);
    return !(s->flags & TweenSlot::kPaused);
}

void TweenSystem::SetEase(TweenId id, Ease ease) {
    if (TweenSlot* s = Find(id)) {
        s->ease = ease;
        // The last ease set wins: clearing the flag makes EaseAt ignore a custom curve that is
        // still stored.
        s->flags &= ~TweenSlot::kHasCustomEase;
    }
}

void TweenSystem::SetCustomEase(TweenId id, const CustomEase& ease) {
    if (TweenSlot* s = Find(id)) {
        extras(id.index).customEase = ease;
        s->flags |= TweenSlot::kHasCustomEase;
    }
}

void TweenSystem::SetDelay(TweenId id, float seconds) {
    if (TweenSlot* s = FindUnlocked(id, "SetDelay")) s->delay = Sanitize(seconds);
}

void TweenSystem::SetLoops(TweenId id, int loops) {
    // Negative counts become -1, endless, and 0 becomes 1.
    if (TweenSlot* s = FindUnlocked(id, "SetLoops")) s->loops = loops < 0 ? -1 : std::max(loops, 1);
}

void TweenSystem::SetRealTime(TweenId id, bool realTime) {
    if (TweenSlot* s = FindUnlocked(id, "SetUpdate")) {
        if (realTime)
            s->flags |= TweenSlot::kRealTime;
        else
            s->flags &= ~TweenSlot::kRealTime;
    }
}

void TweenSystem::SetRelative(TweenId id, bool relative) {
    TweenSlot* s = FindUnlocked(id, "SetRelative");
    // From() has already turned an offset into fixed ends, so a later change could no longer be
    // applied.
    if (!s || (s->flags & TweenSlot::kFromApplied)) return;
    if (relative)
        s->flags |= TweenSlot::kRelative;
    else
        s->flags &= ~TweenSlot::kRelative;
}

// Fixes both ends now and writes the start value at once, so the old value is not shown until the
// first update. With a current value of 5, From() on a tween to 2 runs from 2 to 5; with relative
// it runs from 7 to 5. The flag set here makes Capture keep these ends.
void TweenSystem::From(TweenId id, bool relative) {
    TweenSlot* s = FindUnlocked(id, "From");
    // A second call would read the value just written and swap the wrong pair.
    if (!s || (s->flags & TweenSlot::kFromApplied)) return;
    if (s->mode != TweenMode::Lerp && s->mode != TweenMode::Slerp &&
        s->mode != TweenMode::EulerLerp)
        throw InvalidOperationError(
            "From() works on moves, scales, rotations and value tweens; jumps, look-ats, "
            "shakes, punches and sequences have no start value to swap");
    relative = relative || (s->flags & TweenSlot::kRelative);
    s->flags = (s->flags & ~TweenSlot::kRelative) | TweenSlot::kFromApplied;
    Object* o = s->target.Get();
    if (!o) return; // ends silently at its first update
    const Vec4 cur = s->accessor->get(*o);
    Vec4 start;
    switch (s->mode) {
    case TweenMode::Slerp: {
        const Quat given = ToQuat(s->to);
        // The offset is multiplied on the right, so it turns about the object's own axes. Capture
        // uses the same order for relative rotations.
        start = ToVec4(relative ? ToQuat(cur) * given : given);
        s->to = cur;
        break;
    }
    case TweenMode::EulerLerp: {
        // Works in degrees, not quaternions, so a start more than a full turn away keeps its
        // turns.
        const Vec4 now(EulerFromQuat(ToQuat(cur)), 0);
        s->from = relative ? now + s->to : s->to;
        s->to = now;
        s->accessor->set(*o, ToVec4(QuatFromEuler(Vec3(s->from))));
        return;
    }
    default: {
        start = relative ? cur + s->to : s->to;
        // Components outside the mask start from their current value. An x-only tween to 9 on (1,
        // 2, 3) starts at (9, 2, 3).
        for (int k = 0; k < 4; ++k)
            if (!(s->mask & (1 << k))) start[k] = cur[k];
        s->to = cur;
        break;
    }
    }
    s->from = start;
    s->accessor->set(*o, start);
}

void TweenSystem::SetTarget(TweenId id, const Object& target) {
    TweenSlot* s = Find(id);
    if (!s) return;
    if (s->mode != TweenMode::Sequence)
        throw InvalidOperationError(
            "SetTarget is for sequences; a value tween's target is the object it drives");
    s->target = Ref<Object>(const_cast<Object*>(&target));
    // With this flag the sequence ends when this object does, and TargetState no longer looks at
    // what its children drive.
    s->flags |= TweenSlot::kHasTarget;
}

void TweenSystem::SetCallback(TweenId id, tween_ops::Callback which, TweenCallback&& callback) {
    TweenSlot* s = Find(id);
    if (!s) return;
    TweenExtras& x = extras(id.index);
    switch (which) {
    case tween_ops::Callback::Complete:
        x.onComplete = std::move(callback);
        break;
    case tween_ops::Callback::Kill:
        x.onKill = std::move(callback);
        break;
    case tween_ops::Callback::Update:
        x.onUpdate = std::move(callback);
        // The flag mirrors whether a callback is set, so the frame walk can tell without reading
        // the extras.
        if (x.onUpdate)
            s->flags |= TweenSlot::kHasOnUpdate;
        else
            s->flags &= ~TweenSlot::kHasOnUpdate;
        break;
    }
}

void TweenSystem::Pause(TweenId id) {
    TweenSlot* s = Find(id);
    // Calls on a child are ignored. A paused root gains no time, so it later resumes from the same
    // position.
    if (s && s->parent == kNoTween) s->flags |= TweenSlot::kPaused;
}

void TweenSystem::Play(TweenId id) {
    TweenSlot* s = Find(id);
    if (s && s->parent == kNoTween) s->flags &= ~TweenSlot::kPaused;
}

float TweenSystem::Duration(TweenId id, bool includeLoops) const {
    const TweenSlot* s = Find(id);
    if (!s) return 0;
    // One loop without the delay, which also holds for endless tweens.
    if (!includeLoops) return s->duration;
    if (s->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(FullDuration(*s));
}

float TweenSystem::Elapsed(TweenId id) const {
    const TweenSlot* s = Find(id);
    return s ? static_cast<float>(s->position) : 0;
}

// The delay counts once, not per loop: delay 1, duration 2 and 3 loops make 7 seconds. An endless
// tween counts as one loop.
double TweenSystem::FullDuration(const TweenSlot& s) {
    return static_cast<double>(s.delay) +
           static_cast<double>(s.duration) * (s.loops < 0 ? 1 : s.loops);
}

// ---- sequences ----------------------------------------------------------------------------

namespace {
// Throws rather than warns: a sequence that changed while playing would have children placed
// behind its timeline.
void CheckBuildable(const TweenSlot& s) {
    if (s.mode != TweenMode::Sequence)
        throw InvalidOperationError("Only a sequence can hold tweens, intervals and callbacks");
    if ((s.flags & (TweenSlot::kStarted | TweenSlot::kLocked)) || s.position > 0)
        throw InvalidOperationError(
            "A sequence cannot change once it has started or joined another sequence; build it "
            "completely right after creating it");
}
} // namespace

// Places a child on the timeline and takes it over from the frame walk. Nothing happens if either
// handle has ended. Rings cannot form, because a sequence that has joined another is locked and
// fails CheckBuildable.
void TweenSystem::Add(TweenId sequence, TweenId child, Place place, float time) {
    TweenSlot* s = Find(sequence);
    TweenSlot* c = Find(child);
    if (!s || !c) return;
    CheckBuildable(*s);
    if (sequence == child) throw InvalidOperationError("A sequence cannot hold itself");
    if (c->parent != kNoTween)
        throw InvalidOperationError("This tween already belongs to a sequence");
    if ((c->flags & TweenSlot::kStarted) || c->position > 0)
        throw InvalidOperationError(
            "A tween that has started cannot join a sequence; add it in the frame it was created");
    if (c->loops < 0) {
        Log::Warning("Tween: an endless tween inside a sequence plays once; loop the sequence");
        c->loops = 1;
    }
    // After a 2 second tween, Append starts at 2 and Join at 0, the last start used. A negative or
    // NaN insert time becomes 0.
    double start = place == Place::Append ? s->duration
                   : place == Place::Join ? links(sequence.index).lastInsert
                                          : std::max(0.0, static_cast<double>(time));
    TweenLinks& sl = links(sequence.index);
    TweenLinks& cl = links(child.index);
    cl.startInParent = start;
    // The walk skips the old entry from now on because a parent is set. Callbacks have no entry,
    // so they must not be counted.
    if (c->mode != TweenMode::Callback) ++stale_; // its running entry
    c->parent = sequence.index;
    // The pause flag is cleared because Play ignores children and could not lift it later.
    c->flags = (c->flags | TweenSlot::kLocked) & ~TweenSlot::kPaused;
    // Keep children ordered by start time (stable).
    uint32_t after = sl.lastChild;
    // Searches from the end, so appending takes one step. Children with equal start times stay in
    // the order they were added, which is the order they are rendered in.
    while (after != kNoTween && links(after).startInParent > start)
        after = links(after).prevSibling;
    cl.prevSibling = after;
    cl.nextSibling = after == kNoTween ? sl.firstChild : links(after).nextSibling;
    if (cl.nextSibling != kNoTween)
        links(cl.nextSibling).prevSibling = child.index;
    else
        sl.lastChild = child.index;
    if (after != kNoTween)
        links(after).nextSibling = child.index;
    else
        sl.firstChild = child.index;
    sl.lastInsert = start;
    // Takes the larger value, so a child that fits inside the present length does not shorten the
    // sequence. A child at 2 with delay 0.5 and duration 1 stretches it to 3.5.
    s->duration = static_cast<float>(std::max<double>(s->duration, start + FullDuration(*c)));
}

void TweenSystem::AddCallback(TweenId sequence, TweenCallback&& callback, bool append, float time) {
    TweenSlot* s = Find(sequence);
    if (!s) return;
    CheckBuildable(*s);
    // A callback has no length, so appending one leaves the duration alone. One inserted past the
    // end stretches the sequence to reach it.
    const double start = append ? s->duration : std::max(0.0, static_cast<double>(time));
    const uint32_t i = Acquire();
    TweenSlot& c = slot(i);
    c.mode = TweenMode::Callback;
    c.flags |= TweenSlot::kLocked;
    // Stored as the completion callback: with zero duration the record completes as soon as it is
    // reached, and Render fires it.
    extras(i).onComplete = std::move(callback);
    // A callback does not move the point where Join places the next tween.
    const double join = links(sequence.index).lastInsert;
    Add(sequence, {i, c.generation}, Place::Insert, static_cast<float>(start));
    links(sequence.index).lastInsert = join;
}

void TweenSystem::AddInterval(TweenId sequence, float seconds, bool prepend) {
    TweenSlot* s = Find(sequence);
    if (!s) return;
    CheckBuildable(*s);
    const double d = Sanitize(seconds);
    if (prepend) {
        TweenLinks& sl = links(sequence.index);
        for (uint32_t c = sl.firstChild; c != kNoTween; c = links(c).nextSibling)
            links(c).startInParent += d;
        // Moves with the children, so a later Join still lines up with the tween added last.
        sl.lastInsert += d;
    }
    // Trailing time is held by the duration alone, so a later Append starts after the gap.
    s->duration = static_cast<float>(s->duration + d);
}

// ---- ending -------------------------------------------------------------------------------

void TweenSystem::End(uint32_t index, bool fireOnKill) {
    TweenSlot& s = slot(index);
    if (s.generation == 0) return;
    if (s.parent == kNoTween && s.mode != TweenMode::Callback) ++stale_;
    // Cleared before any callback runs, so a handle used inside OnKill already reads as inactive
    // and cannot end the record twice.
    s.generation = 0;
    --live_;
    for (uint32_t c = links(index).firstChild; c != kNoTween; c = links(c).nextSibling)
        End(c, fireOnKill);
    if (fireOnKill) Fire(index, tween_ops::Callback::Kill);
    // The links stay intact until the record is reused, which lets the loop above step on from a
    // child it has just ended.
    ended_.push_back(index);
}

// Jumps a root to its end, then ends it, so OnComplete fires before OnKill.
void TweenSystem::CompleteRoot(uint32_t index) {
    TweenSlot& s = slot(index);
    // Called from a callback while this root is being rendered, it only leaves a request. The
    // frame walk carries it out once Render has returned.
    if (s.flags & TweenSlot::kRendering) {
        s.flags |= TweenSlot::kCompleteRequested;
        return;
    }
    // With the target gone there is nothing to jump, so the tween ends without OnComplete.
    if ((s.flags & TweenSlot::kHasTarget) && !s.target) {
        End(index, true);
        return;
    }
    const uint32_t gen = s.generation;
    s.flags |= TweenSlot::kRendering;
    // A false result or a changed generation means that a callback killed the tween, which has
    // then been ended already.
    if (!Render(index, s.position, true) || s.generation != gen) return;
    s.flags &= ~TweenSlot::kRendering;
    End(index, true);
}

void TweenSystem::Kill(TweenId id, bool complete) {
    TweenSlot* s = Find(id);
    // A child cannot be ended on its own, as its sequence still counts on it.
    if (!s || s->parent != kNoTween) return;
    Scope scope(*this);
    if (complete)
        CompleteRoot(id.index);
    else
        End(id.index, true);
}

void TweenSystem::Complete(TweenId id) {
    TweenSlot* s = Find(id);
    if (!s || s->parent != kNoTween) return;
    Scope scope(*this);
    CompleteRoot(id.index);
}

int TweenSystem::Kill(const Object& target, bool complete) {
    Scope scope(*this);
    int n = 0;
    // Tweens started by the callbacks of this call are not part of it.
    const size_t count = running_.size();
    for (size_t k = 0; k < count; ++k) {
        const Running r = running_[k];
        const TweenSlot& s = slot(r.index);
        if (s.generation != r.generation || s.parent != kNoTween) continue;
        // Compares slot and generation, not just the slot, so a tween of a destroyed object whose
        // slot was reused does not match.
        if (!(s.flags & TweenSlot::kHasTarget) || s.target.slot() != target.slot() ||
            s.target.generation() != target.generation())
            continue;
        ++n;
        if (complete)
            CompleteRoot(r.index);
        else
            End(r.index, true);
    }
    return n;
}

int TweenSystem::KillAll(bool complete) {
    Scope scope(*this);
    int n = 0;
    // The size is taken first, so tweens that callbacks create during this call survive it.
    const size_t count = running_.size();
    for (size_t k = 0; k < count; ++k) {
        const Running r = running_[k];
        const TweenSlot& s = slot(r.index);
        if (s.generation != r.generation || s.parent != kNoTween) continue;
        ++n;
        if (complete)
            CompleteRoot(r.index);
        else
            End(r.index, true);
    }
    return n;
}

bool TweenSystem::IsTweening(const Object& target) const {
    // Looks at roots only: a tween inside a sequence does not count, even if it drives this
    // object.
    for (const Running& r : running_) {
        const TweenSlot& s = slot(r.index);
        if (s.generation == r.generation && s.parent == kNoTween &&
            (s.flags & TweenSlot::kHasTarget) && s.target.slot() == target.slot() &&
            s.target.generation() == target.generation())
            return true;
    }
    return false;
}

// ---- the frame ----------------------------------------------------------------------------

void TweenSystem::OnTweenUpdate() {
    Scope scope(*this);
    const TimeState& t = world_.time();
    const uint64_t frame = t.frameCount;
    const double game = t.deltaTime, real = t.unscaledDeltaTime;
    // Index walk: tweens started by callbacks are appended and run in this same walk.
    for (size_t k = 0; k < running_.size(); ++k) {
        // A copy, because a callback that creates a tween may reallocate running_.
        const Running r = running_[k];
        TweenSlot& s = *r.slot;
        if (s.generation != r.generation || s.parent != kNoTween) continue;
        Object* target = nullptr;
        bool targetLost;
        if (s.flags & TweenSlot::kHasTarget) {
            target = s.target.Get();
            // Checked before the pause flag, so a paused tween also ends when its object is
            // destroyed.
            targetLost = !target;
        } else {
            targetLost = s.mode == TweenMode::Sequence && TargetState(r.index) == 2;
        }
        if (targetLost) {
            End(r.index, true);
            continue;
        }
        if (s.flags & TweenSlot::kPaused) continue;
        const double dt =
            s.createdFrame == frame ? 0.0 : ((s.flags & TweenSlot::kRealTime) ? real : game);
        // The common tween, in place: a started whole-value move part way through its only
        // loop, on a standard curve, with no update callback (what MidwayUpdate and ApplyTo do
        // for it, without their calls).
        constexpr uint32_t kPlain =
            TweenSlot::kStarted | TweenSlot::kHasCustomEase | TweenSlot::kHasOnUpdate;
        if (target && (s.flags & kPlain) == TweenSlot::kStarted && s.mode == TweenMode::Lerp &&
            s.loops == 1 && s.mask == s.channels) {
            const double position = s.position + dt;
            const double local = position - s.delay;
            // Near the end or still in the delay, nothing has been written yet and the general
            // path below repeats the step from the same position.
            if (local >= 0 && local + kEndTolerance < s.duration) {
                s.position = position;
                const float u = StandardEase(s.ease, static_cast<float>(local * s.invDuration));
                const Vec4 v = s.from * (1 - u) + s.to * u;
                const TweenAccessor& accessor = *s.accessor;
                Guarded([&] { accessor.set(*target, v); });
                continue;
            }
        }
        // Takes what the path above left out but is still midway: other modes, partial masks,
        // custom curves and update callbacks.
        if (target && MidwayUpdate(s, extras(r.index), *target, s.position + dt)) {
            if (s.flags & TweenSlot::kHasOnUpdate) Fire(r.index, tween_ops::Callback::Update);
            continue;
        }
        // Stays set while callbacks run, so a Complete() from inside one is put off instead of
        // rendering the root again within itself.
        s.flags |= TweenSlot::kRendering;
        // When this is left early the tween has ended, so the flag needs no clearing.
        if (!Render(r.index, s.position + dt, false) || s.generation != r.generation) continue;
        s.flags &= ~TweenSlot::kRendering;
        if (s.flags & TweenSlot::kCompleted)
            End(r.index, true);
        else if (s.flags & TweenSlot::kCompleteRequested)
            CompleteRoot(r.index);
    }
    // Compacts once more than a quarter of the entries are stale, here at the end because the
    // walk's index is no longer needed. With 100 entries, 25 stale ones stay and 26 trigger it.
    if (stale_ * 4 > running_.size()) CompactRunning();
}

// A sequence without a target of its own ends with its targets: once every tween in it that
// drives something has lost its object. 0: drives nothing; 1: something alive; 2: all gone.
int TweenSystem::TargetState(uint32_t index) const {
    bool targeted = false;
    for (uint32_t c = links(index).firstChild; c != kNoTween; c = links(c).nextSibling) {
        const TweenSlot& cs = slot(c);
        // A nested sequence with a target of its own is judged by that target, not by its
        // children.
        if (cs.mode == TweenMode::Sequence && !(cs.flags & TweenSlot::kHasTarget)) {
            const int state = TargetState(c);
            if (state == 1) return 1;
            targeted = targeted || state == 2;
            continue;
        }
        if (!(cs.flags & TweenSlot::kHasTarget)) continue;
        if (cs.target) return 1;
        targeted = true;
    }
    return targeted ? 2 : 0;
}

// The common case, a started tween part way through its only loop: what Render would do,
// without its bookkeeping. False (and nothing done) for every other case.
bool TweenSystem::RenderMidway(uint32_t index, TweenSlot& s, Object& target, double position) {
    if (!MidwayUpdate(s, extras(index), target, position)) return false;
    if (s.flags & TweenSlot::kHasOnUpdate) Fire(index, tween_ops::Callback::Update);
    return true;
}

// Moves a record to a position on its own timeline and does everything due there: start, value,
// loops, children and callbacks. With forceDone it goes to the end of the current loop whatever
// the position. Returns false if the record ended meanwhile; the caller must then leave it alone.
bool TweenSystem::Render(uint32_t index, double position, bool forceDone) {
    TweenSlot& s = slot(index);
    const uint32_t gen = s.generation;
    s.position = position;
    // Still in the delay: the tween stays unstarted, so its start value is read when the delay is
    // over, and OnUpdate does not fire.
    if (!forceDone && position + kEndTolerance < s.delay) return true;
    if (!(s.flags & TweenSlot::kStarted)) {
        // Set before the capture and kept by Rewind, so start values are read once. A relative
        // tween thus repeats the same move in each loop instead of adding to it.
        s.flags |= TweenSlot::kStarted;
        s.invDuration = s.duration > 0 ? 1.0 / s.duration : 0.0;
        Guarded([&] { Capture(index); });
    }
    const double d = s.duration;
    const double local = std::max(0.0, position - s.delay);
    bool done;
    double within;
    int32_t loop;
    if (forceDone) {
        done = true;
        within = d;
        loop = s.loopIndex;
    } else if (d <= 0) {
        // A tween of zero length finishes in one step, unless it is endless, in which case it
        // holds its end value until killed.
        done = s.loops >= 0;
        within = 0;
        loop = s.loopIndex;
    } else {
        // With duration 2 and 3 loops, local 5 gives n = 2 and within 1; local 6 gives n = 3,
        // which is done in loop 2.
        const double n = std::floor((local + kEndTolerance) / d);
        if (s.loops >= 0 && n >= s.loops) {
            done = true;
            within = d;
            loop = s.loops - 1;
        } else {
            done = false;
            loop = n >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
            // The tolerance can round n up just before a boundary: local 3.999995 with duration 2
            // gives n = 2 and a remainder slightly below 0, which becomes 0.
            within = std::max(0.0, local - n * d);
        }
    }

    if (s.mode == TweenMode::Sequence) {
        // One long step may cross several loops. The children finish the current loop and then go
        // straight to the newest one; loops in between are not played.
        if (loop > s.loopIndex) {
            // Finish the loop that was playing, then start over from the beginning.
            if (!RenderChildren(index, d)) return false;
            Rewind(index);
            s.loopIndex = loop;
        }
        // On the last step the children get the full length, so all of them reach their ends
        // before the sequence completes.
        if (!RenderChildren(index, done ? d : within)) return false;
    } else if (s.mode != TweenMode::Callback) {
        s.loopIndex = loop;
        // The last value skips the curve, so a custom ease that does not return 1 at its end still
        // leaves the target on the end value.
        const float u = (done || d <= 0)
                            ? 1.0f
                            : EaseAt(s, extras(index), static_cast<float>(within * s.invDuration));
        Guarded([&] { Apply(index, u); });
    }

    if ((s.flags & TweenSlot::kHasOnUpdate) && !Fire(index, tween_ops::Callback::Update))
        return false;
    // The flag keeps OnComplete to one call per run, even if a finished child is rendered again.
    // Rewind clears it, so children fire again in the next loop.
    if (done && !(s.flags & TweenSlot::kCompleted)) {
        s.flags |= TweenSlot::kCompleted;
        if (!Fire(index, tween_ops::Callback::Complete)) return false;
    }
    return s.generation == gen;
}

// Brings each child to the sequence's local time, in order of start. Returns false once this
// sequence has ended, which a child's callback can cause by killing the root.
bool TweenSystem::RenderChildren(uint32_t index, double time) {
    const uint32_t gen = slot(index).generation;
    for (uint32_t c = links(index).firstChild; c != kNoTween;) {
        TweenSlot& cs = slot(c);
        const uint32_t next = links(c).nextSibling;
        const double start = links(c).startInParent;
        const bool reached = time + kEndTolerance >= start;
        // A started child is visited even if the time is before its start, which happens after a
        // rewind.
        if (reached || (cs.flags & TweenSlot::kStarted)) {
            // A child starting at 2 with length 1 gets 0.5 at time 2.5 and stays at 1 from time 3
            // on.
            const double cp = std::clamp(time - start, 0.0, FullDuration(cs));
            // Nothing to do for a child that has finished, or that waits at its start (after
            // a loop rewound it) for the timeline to reach it again.
            const bool idle = cp == cs.position && ((cs.flags & TweenSlot::kCompleted) || !reached);
            if (!idle) {
                Object* target = cs.target.Get();
                // Sequences, callbacks and children that are starting, looping or finishing fall
                // through to the full Render.
                if (!target || !RenderMidway(c, cs, *target, cp)) Render(c, cp, false);
                if (slot(index).generation != gen) return false;
            }
        }
        c = next;
    }
    return true;
}

// Back to the start of the timeline, latest first so the earliest start values win.
void TweenSystem::Rewind(uint32_t index) {
    for (uint32_t c = links(index).lastChild; c != kNoTween; c = links(c).prevSibling) {
        TweenSlot& cs = slot(c);
        // An unstarted child has no captured start value to return to.
        if (!(cs.flags & TweenSlot::kStarted)) continue;
        if (cs.mode == TweenMode::Sequence)
            Rewind(c);
        else if (cs.mode != TweenMode::Callback)
            Guarded([&] { Apply(c, 0.0f); });
        // Position and completion are reset together, so the child waits at its start and can
        // complete again. Nested sequences were rewound first.
        cs.position = 0;
        cs.loopIndex = 0;
        cs.flags &= ~TweenSlot::kCompleted;
    }
}

void TweenSystem::Capture(uint32_t index) {
    TweenSlot& s = slot(index);
    const TweenShapeData& shape = extras(index).shape;
    // From() has already fixed both ends; reading them again would replace them with the value it
    // wrote.
    if (!s.accessor || (s.flags & TweenSlot::kFromApplied)) return;
    Object* o = s.target.Get();
    if (!o) return;
    const Vec4 cur = s.accessor->get(*o);
    const bool relative = s.flags & TweenSlot::kRelative;
    switch (s.mode) {
    case TweenMode::Lerp:
    case TweenMode::Jump:
        s.from = cur;
        // The offset becomes an absolute end here: from 3 with offset 2 ends at 5.
        if (relative) s.to = cur + s.to;
        break;
    case TweenMode::Slerp:
        s.from = cur;
        if (relative) s.to = ToVec4(ToQuat(cur) * ToQuat(s.to));
        break;
    case TweenMode::EulerLerp:
        s.from = Vec4(EulerFromQuat(ToQuat(cur)), 0);
        if (relative) s.to = s.from + s.to;
        break;
    // Casts the target to Entity, so this mode may be created for entities only. The up vector
    // comes in through the shape parameters.
    case TweenMode::LookAt: {
        // The point is fixed now; the rotation turns toward it from where it stands now.
        const Vec3 dir = Vec3(s.to) - static_cast<Entity&>(*o).transform().position();
        s.from = cur;
        // With the point practically at the object there is no direction to face, so the rotation
        // stays as it is.
        s.to = glm::dot(dir, dir) > 1e-12f ? ToVec4(LookRotation(dir, Vec3(shape.params))) : cur;
        break;
    }
    case TweenMode::Shake:
    case TweenMode::Punch:
        s.from = cur;
        break;
    case TweenMode::Sequence:
    case TweenMode::Callback:
        break;
    }
}

void TweenSystem::Apply(uint32_t index, float u) {
    TweenSlot& s = slot(index);
    if (Object* o = s.target.Get()) ApplyTo(s, extras(index).shape, *o, u);
}

// Runs one callback and tells whether the record kept its generation. In End the generation is 0
// before and after, so OnKill does not count as a change.
bool TweenSystem::Fire(uint32_t index, tween_ops::Callback which) {
    TweenExtras& x = extras(index);
    TweenCallback& cb = which == tween_ops::Callback::Complete ? x.onComplete
                        : which == tween_ops::Callback::Update ? x.onUpdate
                                                               : x.onKill;
    const uint32_t gen = slot(index).generation;
    if (!cb) return true;
    // Run a moved-out copy: the callback may replace itself or end its own tween.
    TweenCallback running = std::move(cb);
    Guarded([&] { running(); });
    // The record ended during the call. The moved-out callback is destroyed here and must not be
    // put back.
    if (slot(index).generation != gen) return false;
    // Put back for the next update or loop, unless the call has installed a new callback in its
    // place.
    if (!cb) cb = std::move(running);
    return true;
}

} // namespace engine
