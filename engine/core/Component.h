// Component: behaviour attached to an entity. Steps are virtual hooks called by the world in
// the fixed frame order (see World.h). Steps a component does not override cost nothing: the
// world drops it from that step's list the first time it meets the empty base version.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <cstdint>

namespace engine {

class Entity;
class Transform;
class World;
class Collider;   // engine/physics
struct Collision; // engine/physics
class StateHasher;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    Entity& entity() const { return *entity_; }
    Transform& transform() const;
    World& world() const;
    const std::string& entityName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its entity active in the hierarchy: the component's steps run.
    bool isActiveAndEnabled() const { return live_; }
    bool created() const { return created_; }
    bool started() const { return started_; }
    // How many times its OnDisable has run: a wait that sees it change knows the component was
    // switched off meanwhile, even if it is back on.
    uint32_t disableCount() const { return disables_; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Convenience lookups on the own entity.
    template <class T>
    T* GetComponent() const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnBeforeFirstFrame() {}
    virtual void OnUpdate() { skip_ |= kSkipUpdate; }
    virtual void OnFixedUpdate() { skip_ |= kSkipFixed; }
    virtual void OnEndOfFrame() { skip_ |= kSkipEndOfFrame; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Contact steps, raised by the physics bridge during the physics step.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    // Adds what this component holds beyond its entity's position to a state digest (see
    // StateHash.h); called only while it is active and enabled.
    virtual void HashState(StateHasher& hasher) const { (void)hasher; }

private:
    friend class Entity;
    friend class World;
    friend class ComponentLists;
    static constexpr uint8_t kSkipUpdate = 1, kSkipFixed = 2, kSkipEndOfFrame = 4;

    Entity* entity_ = nullptr;
    uint64_t order_ = 0; // creation order
    int32_t listIndex_[3] = {-1, -1, -1};
    RoutineOwner routines_;
    uint32_t disables_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable ran and OnDisable not since
    bool startQueued_ = false;
    bool destroyed_ = false;
    uint8_t skip_ = 0;
};

} // namespace engine
