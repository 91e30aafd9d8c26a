// Shared helpers of the physics tests: a world stepped in whole physics steps, boxes and
// balls made in code, and a component that records the contacts it receives.
#pragma once

#include "engine/core/Entity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Records every contact step it receives; optional hooks run inside the callback.
class ContactProbe : public Component {
public:
    std::vector<std::string> triggers; // other collider's entity names
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onTrigger;
    std::function<void(const Collision&)> onCollision;

    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(other.entityName());
        if (onTrigger) onTrigger(other);
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        if (onCollision) onCollision(c);
    }
};

class PhysicsTest : public testing_support::HeadlessTest {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsWorld& physics() { return world().System<PhysicsWorld>(); }
    // Exactly `n` physics steps (one per frame).
    void Steps(int n) { Step(n, kStep); }

    Entity& Make(const std::string& name, const Vec3& position, Entity* parent = nullptr) {
        Entity& e = world().CreateEntity(name, parent);
        e.transform().SetPosition(position);
        return e;
    }
    // A static floor whose top face is at y = `top`.
    Entity& Ground(float top = 0.5f, const std::string& name = "Ground") {
        Entity& e = Make(name, Vec3(0, top - 0.5f, 0));
        e.AddComponent<BoxCollider>().SetSize(Vec3(40, 1, 40));
        return e;
    }
    // A box; with a body unless `mass` is 0.
    Entity& Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1),
                float mass = 1, Entity* parent = nullptr) {
        Entity& e = Make(name, position, parent);
        if (mass > 0) e.AddComponent<Rigidbody>().SetMass(mass);
        e.AddComponent<BoxCollider>().SetSize(size);
        return e;
    }
    Entity& Ball(const std::string& name, const Vec3& position, float radius = 0.5f,
                 float mass = 1) {
        Entity& e = Make(name, position);
        if (mass > 0) e.AddComponent<Rigidbody>().SetMass(mass);
        e.AddComponent<SphereCollider>().SetRadius(radius);
        return e;
    }
    static Rigidbody& Body(Entity& e) { return *e.GetComponent<Rigidbody>(); }
    static Vec3 Pos(Entity& e) { return e.transform().position(); }
};

} // namespace physics_test
