/*
 * Writes two small scenes to a scratch folder, loads them as assets and checks which physics
 * objects are left after a scene change. The arena has a floor and a falling crate, the pit only a
 * lower floor. A box marked to outlive its scene must stay simulated through the switch and come
 * to rest on the new floor.
 */
#include "engine/core/Scene.h"
#include "engine/core/AssetDatabase.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/ScratchFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;
using namespace physics_test;

namespace {

class SceneFolder {
public:
    SceneFolder() {
        Write("scenes/BuildSettings.json", R"({ "scenes": ["Arena", "Pit"] })");
        Write("scenes/Arena.json", R"({ "entities": [
            { "name": "Floor", "position": [0, 0, 0],
              "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
            { "name": "Crate", "position": [3, 4, 0],
              "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" } ] } ] })");
        Write("scenes/Pit.json", R"({ "entities": [
            { "name": "Floor", "position": [0, -10, 0],
              "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] } ] })");
    }
    std::string path() const { return scratch_.path().string(); }

private:
    void Write(const std::string& file, const char* text) { scratch_.Write(file, text); }
    testing_support::ScratchFolder scratch_{"physics"};
};

TEST_F(PhysicsTest, UnloadingASceneDropsItsBodiesOnly) {
    SceneFolder folder;
    headless.assets().LoadFolder(folder.path());
    world().LoadSceneNow(0);
    Entity& keeper = Box("Keeper", Vec3(-3, 30, 0));
    keeper.DontDestroyOnLoad();
    Steps(100);
    EXPECT_EQ(physics().objectCount(), 3u);
    // The floor is 1 thick and centred on 0, so its top is at 0.5; the crate's centre rests half a
    // unit above that, at 1.0.
    EXPECT_NEAR(world().activeScene().FindEntity("Crate")->transform().position().y, 1.0f, 0.03f);

    world().LoadScene(1);
    Steps(1); // loads at the end of the frame; the pit joins the simulation at the next step
    ASSERT_EQ(world().activeScene().name(), "Pit");
    EXPECT_EQ(physics().objectCount(), 1u) << "the arena's bodies are gone";
    Steps(1);
    EXPECT_EQ(physics().objectCount(), 2u) << "the pit's floor and the kept body";
    // Only the kept box counts as a body; the pit's floor has a collider but no Rigidbody.
    EXPECT_EQ(physics().bodyCount(), 1u);
    Steps(200);
    // The pit floor's top is at -10 + 0.5 = -9.5, and the box's centre rests 0.5 higher.
    EXPECT_NEAR(Pos(keeper).y, -9.0f, 0.03f) << "falls through where the arena was, onto the pit";
}

} // namespace
