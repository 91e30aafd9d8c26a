// Shared set-up for the navigation tests: a 20 x 20 m ground with a 12 m wall across its
// middle (x from -6 to 6, z from -0.25 to 0.25) and a walker at (0, 0, -6).
#pragma once

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <functional>
#include <string>

namespace navigation_test {

inline std::string WalledLevel(const std::string& surfaceFields = "",
                               const std::string& walkerFields = "",
                               const std::string& extraChildren = "") {
    return R"({ "name": "Level",
        "components": [ { "type": "NavMeshSurface")" +
           surfaceFields + R"( } ],
        "children": [
          { "name": "Ground", "position": [0, -0.5, 0],
            "components": [ { "type": "NavMeshSource", "size": [20, 1, 20] } ] },
          { "name": "Wall", "position": [0, 1, 0],
            "components": [ { "type": "NavMeshSource", "walkable": false, "size": [12, 2, 0.5] } ] },
          { "name": "Walker", "position": [0, 0, -6],
            "components": [ { "type": "NavMeshAgent")" +
           walkerFields + R"( } ] })" + extraChildren + R"( ] })";
}

class NavigationTest : public testing_support::HeadlessTest {
protected:
    engine::Ref<engine::Entity> level;

    engine::Ref<engine::Entity> SpawnLevel(const std::string& json,
                                           const std::string& name = "Level") {
        level = headless.Spawn(name, json);
        return level;
    }
    engine::NavigationSystem& nav() { return world().System<engine::NavigationSystem>(); }
    engine::Entity& Child(const char* name) { return *level->FindChild(name); }
    engine::NavMeshAgent& Walker() { return *Child("Walker").GetComponent<engine::NavMeshAgent>(); }
    engine::Vec3 WalkerPosition() { return Child("Walker").transform().position(); }

    // At rest at the end of its path (a point on the mesh's border may stay a few cm off: the
    // border holds the agent's body back).
    bool Arrived(const engine::NavMeshAgent& agent) {
        return agent.hasPath() && !agent.pathPending() &&
               agent.remainingDistance() <= agent.stoppingDistance + 0.1f &&
               glm::length(agent.velocity()) < 0.02f;
    }
};

} // namespace navigation_test
