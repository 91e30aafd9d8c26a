// World: the running game. Owns the clock, the scenes, the routines, the shared assets and the
// engine systems (physics, navigation, tweens, input, ...), and runs one frame at a time in
// this fixed order:
//   1. input update (systems)
//   2. as many fixed steps as the game time asks: OnFixedUpdate, routines waiting for the
//      physics step, physics step and contacts (systems)
//   3. pending OnBeforeFirstFrames, then OnUpdate of every live component in creation order;
//      then systems' after-update (navigation agents move)
//   4. routines whose waits have ended
//   5. tweens (systems)
//   6. render (systems)
//   7. OnEndOfFrame, end-of-frame routines, systems' end of frame, deferred destruction,
//      a requested scene load
#pragma once

#include "engine/core/ComponentLists.h"
#include "engine/core/Event.h"
#include "engine/core/FrameTimings.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeCast.h"

#include <memory>
#include <vector>

namespace engine {

class AssetDatabase;
class StateHasher;

// A part of the engine that plugs into the frame (physics, navigation, tweens, input...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnInputUpdate() {}
    virtual void OnPhysicsStep(float dt) { (void)dt; }
    virtual void OnAfterUpdate() {}
    virtual void OnTweenUpdate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
    virtual void OnSceneLoaded(Scene& scene) { (void)scene; }
    // Adds the system's own state to a digest (see StateHash.h).
    virtual void HashState(StateHasher& hasher) const { (void)hasher; }
};

struct WorldOptions {
    uint64_t seed = 1;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created world that still exists.
    static World& Current();
    static World* TryCurrent();

    // One frame, given the real seconds since the last one.
    void Frame(float realDeltaSeconds);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Rng& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    AssetDatabase& assets() { return *assets_; }
    int targetFrameRate = -1;

    // Scenes.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Loads a scene of the build list at the end of this frame (single mode: the active scene's
    // entities are destroyed; persistent ones stay).
    void LoadScene(int buildIndex);
    void LoadSceneNow(int buildIndex);
    Event<Scene&> sceneLoaded;

    // Entities. A new entity is active at once (unless `active` is false) and lives in the
    // parent's scene, or the active scene.
    Entity& CreateEntity(std::string name, Entity* parent = nullptr, bool active = true);
    // Deferred to the end of the frame.
    void Destroy(Entity& entity);
    void Destroy(Component& component);
    void DestroyImmediate(Entity& entity);
    void DestroyImmediate(Component& component);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        if (T* t = active_->FindObjectOfType<T>(includeInactive)) return t;
        return persistent_->FindObjectOfType<T>(includeInactive);
    }

    // Systems: created on first use, kept for the world's life, called in creation order.
    template <class T>
    T& System() {
        if (T* s = FindSystem<T>()) return *s;
        if constexpr (std::is_constructible_v<T, World&>)
            return AddSystem<T>(*this);
        else
            return AddSystem<T>();
    }
    template <class T>
    T* FindSystem() const {
        const uint32_t type = TypeCast::IdOf<T>();
        for (const auto& [id, s] : systems_)
            if (id == type) return static_cast<T*>(s.get());
        return nullptr;
    }
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        return AdoptSystem<T>(std::make_unique<T>(std::forward<A>(args)...));
    }
    // Installs a system made elsewhere (replacing one of the same type).
    template <class T>
    T& AdoptSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        const uint32_t type = TypeCast::IdOf<T>();
        for (auto& [id, s] : systems_)
            if (id == type) {
                s = std::move(system);
                return ref;
            }
        systems_.emplace_back(type, std::move(system));
        return ref;
    }

    // True from the start to the end of Frame(): what is queued meanwhile comes from the game
    // itself, not from outside.
    bool inFrame() const { return inFrame_; }
    // Each system's part of a state digest, in creation order.
    void HashSystems(StateHasher& hasher) const {
        for (const auto& entry : systems_)
            entry.second->HashState(hasher);
    }

    // Counters, for tests and benchmarks.
    size_t pendingDestroyCount() const {
        return destroyEntities_.size() + destroyComponents_.size();
    }
    // Where the last frame's wall-clock time went.
    const FrameTimings& lastFrameTimings() const { return timings_; }

private:
    friend class Entity;
    friend class Component;
    friend class TemplateInstantiator;

    void ComponentAttached(Component& c);
    void RefreshActive(Entity& root);
    void ActivateComponents(Entity& e);
    void DeactivateComponents(Entity& e);
    void SetComponentEnabled(Component& c, bool value);
    void SetLive(Component& c, bool live);
    void QueueStart(Component& c);
    void RunStarts();
    // Ends a live component's steps: OnDisable, counted in its disableCount().
    void Disable(Component& c);
    void FlushDestroyed();
    void UnloadActiveScene();
    std::vector<Ref<Entity>>& AcquireScratch();
    void ReleaseScratch();

    template <class F>
    void ForSystems(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i)
            f(*systems_[i].second);
    }

    World* previous_;
    TimeState time_;
    Rng random_;
    RoutineScheduler routines_;
    std::unique_ptr<AssetDatabase> assets_;
    std::vector<std::pair<uint32_t, std::unique_ptr<WorldSystem>>> systems_; // by TypeCast id
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    ComponentLists lists_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Entity>> destroyEntities_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<std::unique_ptr<Entity>> graveyard_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::vector<Ref<Entity>>> scratch_;
    size_t scratchDepth_ = 0;
    uint64_t componentOrder_ = 0;
    double fixedAccumulator_ = 0;
    int pendingScene_ = -1;
    bool inFrame_ = false;
    FrameTimings timings_;
};

} // namespace engine
