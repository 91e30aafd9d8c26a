/*
 * Checks scene loading: an index outside the build list is refused without side effects, and a
 * single-mode load replaces the active scene but spares entities marked to persist. Marker counts
 * its own destruction, which shows whether entities were torn down. Its type has to be registered
 * before scenes that name it are loaded.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {
int g_destroyed = 0;
class Marker : public Component {
public:
    int value = 0;

protected:
    void OnDestroy() override { ++g_destroyed; }
};
} // namespace

// Binds the JSON key to the member, so that "value": 2 in a scene text ends up in Marker::value.
HG_COMPONENT(Marker) {
    t.Field("value", &Marker::value);
}

class SceneTest : public HeadlessTest {
protected:
    void SetUp() override {
        RegisterType<Marker>();
        // The counter is global and would carry over from an earlier test.
        g_destroyed = 0;
        headless.assets().LoadTexts({
            {"Boot",
             R"({ "entities": [ { "name": "Loader", "components": [ { "type": "Marker", "value": 1 } ] } ] })"},
            {"Game",
             R"({ "entities": [ { "name": "Level", "components": [ { "type": "Marker", "value": 2 } ] },
                                        { "name": "Hud" } ] })"},
        });
    }
};

TEST_F(SceneTest, LoadingASceneOutsideTheBuildListChangesNothing) {
    // Inline scenes have no build list (that comes from scenes/BuildSettings.json).
    ASSERT_EQ(world().assets().sceneCount(), 0);
    Entity& doomed = world().CreateEntity("Doomed");
    doomed.AddComponent<Marker>();
    // The index must be rejected before anything is unloaded; otherwise Doomed would be destroyed
    // and the count would rise.
    EXPECT_THROW(world().LoadSceneNow(0), InvalidOperationError); // not in the build list
    EXPECT_EQ(g_destroyed, 0);                                    // nothing changed
}

TEST(SceneFolder, BuildListOrdersScenesAndSingleModeLoadKeepsPersistentOnes) {
    RegisterType<Marker>();
    testing_support::HeadlessWorld h;
    h.assets().LoadFolder(std::string(HEROGATE_TEST_DATA_DIR) + "/core/scenes_ok");
    h.world().LoadSceneNow(0);
    EXPECT_EQ(h.world().activeScene().name(), "Boot");
    ASSERT_NE(h.world().activeScene().FindEntity("Loader"), nullptr);
    Entity& keeper = h.CreateEntity("Keeper");
    keeper.DontDestroyOnLoad();
    // Held as a Ref, since a plain pointer could not be tested after the entity has gone.
    Ref<Entity> loader(h.world().activeScene().FindEntity("Loader"));
    h.world().LoadScene(1);
    h.Step();
    EXPECT_EQ(h.world().activeScene().name(), "Game");
    EXPECT_EQ(h.world().activeScene().buildIndex(), 1);
    EXPECT_FALSE(loader);
    EXPECT_TRUE(Ref<Entity>(keeper));
    EXPECT_EQ(h.world().FindObjectOfType<Marker>()->value, 2);
}
