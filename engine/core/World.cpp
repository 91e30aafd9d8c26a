/*
 * Runs the game frame by frame and takes entities and components through creation, activation,
 * first start, disabling and destruction. Destroying has two stages: the steps run and Refs go
 * null first, while the memory waits in graveyard_ or deadComponents_ until a flush or a scene
 * unload. Component steps may create, disable or destroy other objects, so the walks here use
 * indexes, hold Refs and test the flags again after each call. The flags live_, created_, started_
 * and destroyed_ are set before the matching step runs, so a nested call sees the new state and
 * does not repeat it.
 */
#include "engine/core/World.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// Top of a stack of worlds linked through previous_; null until the first world is made.
World* g_current = nullptr;
}

// previous_ takes the old g_current before the body replaces it. routines_ is built from time_, so
// time_ must stay declared before it in the class.
World::World(WorldOptions options) : previous_(g_current), random_(options.seed), routines_(time_) {
    // Set first, so that anything below asking for the current world gets this one.
    g_current = this;
    StaticResets::RunAll();
    ObjectTable::RestartNumbering();
    assets_ = std::make_unique<AssetDatabase>(*this);
    active_ = std::make_unique<Scene>(*this, "Untitled", -1);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    // These are starting capacities, not limits; they keep ordinary frames from growing the lists.
    pendingStarts_.reserve(1024);
    destroyEntities_.reserve(1024);
    destroyComponents_.reserve(256);
    graveyard_.reserve(1024);
    deadComponents_.reserve(256);
    // One scratch vector for each level of nested subtree walks. AcquireScratch adds more when
    // walks nest deeper than eight.
    scratch_.resize(8);
    for (auto& s : scratch_)
        s.reserve(256);
}

World::~World() {
    // A later world may have been current; the destruction steps below must find this one.
    g_current = this;
    // Scenes first (their components' destruction steps may still use systems and assets).
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        // The roots are copied because DestroyImmediate changes the scene. If one root's steps
        // destroy another, its pointer still works: the entity waits in graveyard_ and its
        // destroyed_ flag makes the second call return at once.
        std::vector<Entity*> roots;
        scene->GetRootEntities(roots);
        for (Entity* e : roots)
            DestroyImmediate(*e);
    }
    // Frees entities and components while the scenes, systems and assets they may use still exist.
    graveyard_.clear();
    deadComponents_.clear();
    active_.reset();
    persistent_.reset();
    systems_.clear();
    assets_.reset();
    StaticResets::RunAll();
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw InvalidOperationError("No world exists");
    return *g_current;
}

World* World::TryCurrent() {
    return g_current;
}

// ---- frame --------------------------------------------------------------------------------

void World::Frame(float realDelta) {
    using Clock = std::chrono::steady_clock;
    // Each lap starts where the previous one ended, so the slots add up to the total taken from
    // the last mark.
    auto mark = Clock::now();
    const auto frameStart = mark;
    // Adds the time since the last mark to `slot`.
    auto lap = [&mark](double& slot) {
        auto now = Clock::now();
        slot += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };
    timings_ = FrameTimings{};
    // Clears the flag on every way out of Frame, an exception included.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);

    if (realDelta < 0) realDelta = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // The cap applies before the scale: 0.5 real seconds with a maximum of 0.1 and a scale of 2
    // give 0.2. unscaledDeltaTime keeps the full 0.5.
    float delta = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = delta;
    t.frameDeltaTime = delta;
    t.time += delta;

    // 1. input
    ForSystems([](WorldSystem& s) { Guarded([&] { s.OnInputUpdate(); }); });
    lap(timings_.input);

    // 2. fixed steps
    fixedAccumulator_ += delta;
    const double fixed = t.fixedDeltaTime;
    // What is left over carries to the next frame: with a step of 0.02, a total of 0.065 runs
    // three steps and keeps 0.005. The small tolerance lets a step run when rounding leaves the
    // sum just short of it.
    while (fixedAccumulator_ >= fixed - 1e-9) {
        fixedAccumulator_ -= fixed;
        t.fixedTime += fixed;
        t.inFixedStep = true;
        // Code inside a fixed step reads the fixed length from deltaTime; the frame's own value
        // returns after each step, and frameDeltaTime holds it throughout.
        t.deltaTime = t.fixedDeltaTime;
        lists_.Walk(ComponentLists::Fixed);
        routines_.ResumeFixedStep();
        lap(timings_.fixedSteps);
        ForSystems([&](WorldSystem& s) { Guarded([&] { s.OnPhysicsStep(t.fixedDeltaTime); }); });
        lap(timings_.physics);
        t.inFixedStep = false;
        t.deltaTime = delta;
    }

    // 3. starts and updates
    RunStarts();
    lists_.Walk(ComponentLists::Update);
    lap(timings_.update);
    ForSystems([](WorldSystem& s) { Guarded([&] { s.OnAfterUpdate(); }); });
    lap(timings_.navigation);

    // 4. routines
    routines_.ResumeFrame();
    lap(timings_.routines);

    // 5. tweens, 6. render
    ForSystems([](WorldSystem& s) { Guarded([&] { s.OnTweenUpdate(); }); });
    lap(timings_.tweens);
    ForSystems([](WorldSystem& s) { Guarded([&] { s.OnRender(); }); });
    lap(timings_.render);

    // 7. end of frame
    lists_.Walk(ComponentLists::EndOfFrame);
    routines_.ResumeEndOfFrame();
    ForSystems([](WorldSystem& s) { Guarded([&] { s.OnEndOfFrame(); }); });
    // Comes after the end-of-frame steps, so what they destroy goes in this same frame, and before
    // a scene load, which then starts with the queues handled.
    FlushDestroyed();
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        // Cleared before loading, so a LoadScene call made during the load is kept for the next
        // frame, and a failed load is not repeated.
        pendingScene_ = -1;
        Guarded([&] { LoadSceneNow(index); });
    }
    lap(timings_.endOfFrame);
    timings_.total = std::chrono::duration<double>(mark - frameStart).count();
}

void World::RunStarts() {
    // The size is read on each turn: a component queued by another's first step gets its own in
    // the same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c) continue;
        // Cleared even if the component is no longer live. One disabled before its start drops out
        // here and is queued again when next enabled.
        c->startQueued_ = false;
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        lists_.Refresh(*c);
        Guarded([c] { c->OnBeforeFirstFrame(); });
    }
    pendingStarts_.clear();
}

// Changes the flag and the walk lists together. Callers do this before OnEnable, so a component
// that disables itself inside OnEnable is seen as live and gets its OnDisable.
void World::SetLive(Component& c, bool live) {
    c.live_ = live;
    lists_.Refresh(c);
}

void World::QueueStart(Component& c) {
    // Switching a component off and on before its start leaves one entry in the queue, not two.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

// ---- entities and components --------------------------------------------------------------

Entity& World::CreateEntity(std::string name, Entity* parent, bool active) {
    Scene& scene = parent ? parent->root().scene() : *active_;
    Entity& e = scene.Adopt(std::make_unique<Entity>(*this, scene, std::move(name)));
    e.activeSelf_ = active;
    if (parent) {
        e.SetParentLink(parent);
        parent->AddChild(e);
    }
    // Must come last, since it works out the state from activeSelf_ and the parent link set above.
    RefreshActive(e);
    return e;
}

void World::ComponentAttached(Component& c) {
    c.order_ = ++componentOrder_;
    lists_.Add(c);
    Entity& e = c.entity();
    // Under an inactive entity OnCreate waits; ActivateComponents calls it when the entity first
    // becomes active.
    if (!e.activeInHierarchy_) return;
    c.created_ = true;
    Guarded([&] { c.OnCreate(); });
    // OnCreate may have changed any of these. If it turned the component off and on again,
    // SetComponentEnabled has already made it live, and the live_ test prevents a second OnEnable.
    if (!c.destroyed_ && e.activeInHierarchy_ && c.enabled_ && !c.live_) {
        SetLive(c, true);
        Guarded([&] { c.OnEnable(); });
        QueueStart(c);
    }
}

// Hands out the vector for the current depth, emptied but with its capacity kept. Calls must pair
// with ReleaseScratch, innermost first.
std::vector<Ref<Entity>>& World::AcquireScratch() {
    if (scratchDepth_ == scratch_.size()) scratch_.emplace_back().reserve(256);
    auto& s = scratch_[scratchDepth_++];
    s.clear();
    return s;
}

void World::ReleaseScratch() {
    scratch_[--scratchDepth_].clear();
}

// Walks the subtree parent-first, switching each entity whose active-in-hierarchy state
// changes. Steps may change the hierarchy meanwhile: each entity's state is recomputed when
// the walk reaches it.
void World::RefreshActive(Entity& root) {
    // The scratch vector may move if a nested walk adds one: index it, never hold a reference.
    size_t depth = scratchDepth_;
    root.CollectSubtree(AcquireScratch());
    for (size_t i = 0; i < scratch_[depth].size(); ++i) {
        Entity* e = scratch_[depth][i].Get();
        if (!e || e->destroyed_) continue;
        // The list is parent-first, so the parent's state is already up to date here. Switching
        // off a parent turns off an active child, while a child already inactive by its own flag
        // is skipped with no steps run.
        bool want =
            e->activeSelf_ && e->attached_ && (!e->parent_ || e->parent_->activeInHierarchy_);
        if (want == e->activeInHierarchy_) continue;
        e->activeInHierarchy_ = want;
        if (want)
            ActivateComponents(*e);
        else
            DeactivateComponents(*e);
    }
    ReleaseScratch();
}

namespace {
// The walks over one entity's components call into them, and a step may add or destroy a
// component of that entity, which moves the list. The walk then starts over from the first
// one; the steps are written so that the components already handled are skipped.
void StartOverIfMoved(const Entity& e, uint32_t shapeBefore, size_t& i) {
    // The loop's ++i wraps this value round to 0.
    if (e.componentsShape() != shapeBefore) i = static_cast<size_t>(-1);
}
} // namespace

void World::ActivateComponents(Entity& e) {
    Ref<Entity> self(&e);
    for (size_t i = 0; i < e.components_.size(); ++i) {
        // If a step switched the entity off again, the nested DeactivateComponents has done its
        // work, and going on would enable components of an inactive entity.
        if (!self || !e.activeInHierarchy_) return;
        Component* c = e.components_[i].get();
        if (c->destroyed_) continue;
        const uint32_t shape = e.componentsShape_;
        if (!c->created_) {
            c->created_ = true;
            Guarded([c] { c->OnCreate(); });
        }
        // OnCreate and OnEnable run back to back for one component before the next is visited.
        if (self && e.activeInHierarchy_ && !c->destroyed_ && c->enabled_ && !c->live_) {
            SetLive(*c, true);
            Guarded([c] { c->OnEnable(); });
            QueueStart(*c);
        }
        StartOverIfMoved(e, shape, i);
    }
}

void World::DeactivateComponents(Entity& e) {
    Ref<Entity> self(&e);
    for (size_t i = 0; i < e.components_.size(); ++i) {
        if (!self || e.activeInHierarchy_) return;
        Component* c = e.components_[i].get();
        if (c->destroyed_) continue;
        const uint32_t shape = e.componentsShape_;
        if (c->live_) Disable(*c);
        // Applies to disabled components too: SetComponentEnabled leaves routines running, and
        // deactivating the entity is what stops them.
        if (!c->destroyed_) c->StopAllRoutines();
        StartOverIfMoved(e, shape, i);
    }
}

void World::SetComponentEnabled(Component& c, bool value) {
    if (c.enabled_ == value) return;
    c.enabled_ = value;
    Entity& e = c.entity();
    // Only the flag is stored here; ActivateComponents reads it when the entity becomes active.
    if (!e.activeInHierarchy_ || !c.created_) return;
    if (value && !c.live_) {
        SetLive(c, true);
        Guarded([&] { c.OnEnable(); });
        QueueStart(c);
    } else if (!value && c.live_) {
        Disable(c);
    }
}

void World::Disable(Component& c) {
    // Done before OnDisable, so disabling the component again from inside that step does nothing.
    SetLive(c, false);
    ++c.disables_;
    Guarded([&] { c.OnDisable(); });
}

void World::Destroy(Entity& e) {
    if (e.destroyed_ || e.destroyQueued_) return;
    e.destroyQueued_ = true;
    destroyEntities_.push_back(&e);
}

void World::Destroy(Component& c) {
    if (c.destroyed_) return;
    // A component may be queued twice; the second entry's Ref is null by the time FlushDestroyed
    // reaches it.
    destroyComponents_.push_back(&c);
}

void World::DestroyImmediate(Component& c) {
    if (c.destroyed_) return;
    Ref<Component> self(&c);
    if (c.live_) Disable(c);
    // OnDisable may itself have destroyed the component, and the rest must not run twice.
    if (!self || c.destroyed_) return;
    c.destroyed_ = true;
    // A component that never had OnCreate gets no OnDestroy. Routines stop afterwards, which also
    // catches those started by that step.
    if (c.created_) Guarded([&] { c.OnDestroy(); });
    c.StopAllRoutines();
    lists_.Remove(c);
    c.Invalidate();
    // The memory goes at the end of the frame: the caller may be running inside it.
    Entity& e = c.entity();
    for (auto& owned : e.components_) {
        if (owned.get() == &c) {
            deadComponents_.push_back(std::move(owned));
            break;
        }
    }
    std::erase_if(e.components_, [](const std::unique_ptr<Component>& p) { return !p; });
    // Tells a walk in progress over this entity's components that the list has moved.
    ++e.componentsShape_;
}

void World::DestroyImmediate(Entity& root) {
    if (root.destroyed_) return;
    size_t depth = scratchDepth_;
    root.CollectSubtree(AcquireScratch());
    auto& subtree = scratch_[depth];
    // Leave the hierarchy first so the destruction steps see it gone.
    if (root.parent_) {
        root.parent_->RemoveChild(root);
        root.SetParentLink(nullptr);
    }
    // The whole subtree is marked before any step runs, so a step that destroys or activates one
    // of these entities has no effect on it.
    for (size_t i = 0; i < scratch_[depth].size(); ++i)
        if (Entity* e = scratch_[depth][i].Get()) e->destroyed_ = true;
    // Disable steps, then destruction steps, parent-first.
    for (size_t i = 0; i < scratch_[depth].size(); ++i) {
        Entity* e = scratch_[depth][i].Get();
        if (!e) continue;
        for (size_t k = 0; k < e->components_.size(); ++k) {
            Component* c = e->components_[k].get();
            const uint32_t shape = e->componentsShape_;
            if (c->live_) Disable(*c);
            if (!c->destroyed_) c->StopAllRoutines();
            StartOverIfMoved(*e, shape, k);
        }
        e->activeInHierarchy_ = false;
    }
    // A separate pass, so the subtree's OnDisable steps are done before its first OnDestroy.
    for (size_t i = 0; i < scratch_[depth].size(); ++i) {
        Entity* e = scratch_[depth][i].Get();
        if (!e) continue;
        for (size_t k = 0; k < e->components_.size(); ++k) {
            Component* c = e->components_[k].get();
            if (c->destroyed_) continue;
            const uint32_t shape = e->componentsShape_;
            c->destroyed_ = true;
            if (c->created_) Guarded([c] { c->OnDestroy(); });
            c->StopAllRoutines();
            lists_.Remove(*c);
            c->Invalidate();
            StartOverIfMoved(*e, shape, k);
        }
    }
    (void)subtree;
    for (size_t i = 0; i < scratch_[depth].size(); ++i) {
        Entity* e = scratch_[depth][i].Get();
        if (!e) continue;
        e->transform().LeaveWatch();
        // Refs to the entities go null only now, so the steps above could still reach each other's
        // entities. Ownership then passes from the scene to graveyard_.
        e->Invalidate();
        graveyard_.push_back(e->scene_->Release(*e));
    }
    ReleaseScratch();
}

void World::FlushDestroyed() {
    // Entries added during a loop are handled by that loop. A component queued by an entity's
    // destruction step below waits for the next flush.
    for (size_t i = 0; i < destroyComponents_.size(); ++i)
        if (Component* c = destroyComponents_[i].Get()) DestroyImmediate(*c);
    destroyComponents_.clear();
    for (size_t i = 0; i < destroyEntities_.size(); ++i)
        if (Entity* e = destroyEntities_[i].Get()) DestroyImmediate(*e);
    destroyEntities_.clear();
    graveyard_.clear();
    deadComponents_.clear();
    lists_.Compact();
    active_->Compact();
    persistent_->Compact();
}

// ---- scenes -------------------------------------------------------------------------------

void World::LoadScene(int buildIndex) {
    // The last request in a frame wins; a negative index means no load.
    pendingScene_ = buildIndex;
}

void World::UnloadActiveScene() {
    // Systems are told while the scene's entities still exist.
    ForSystems([&](WorldSystem& s) { Guarded([&] { s.OnSceneUnloading(*active_); }); });
    std::vector<Entity*> roots;
    active_->GetRootEntities(roots);
    for (Entity* e : roots)
        DestroyImmediate(*e);
    // Memory goes here without waiting for the end of the frame, so a load must not run from
    // inside a step of the scene's own entities. Frame calls it after the steps are over.
    graveyard_.clear();
    deadComponents_.clear();
    lists_.Compact();
}

void World::LoadSceneNow(int buildIndex) {
    const Template& scene =
        assets_->SceneByBuildIndex(buildIndex); // throws before anything changes
    UnloadActiveScene();
    active_ = std::make_unique<Scene>(*this, scene.name(), buildIndex);
    TemplateInstantiator::InstantiateScene(*this, scene, *active_);
    // Systems hear of the scene before sceneLoaded's listeners, and both find its entities in
    // place.
    ForSystems([&](WorldSystem& s) { Guarded([&] { s.OnSceneLoaded(*active_); }); });
    sceneLoaded.Invoke(*active_);
}

} // namespace engine
