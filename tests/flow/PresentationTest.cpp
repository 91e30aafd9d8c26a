/*
 * Checks, in a headless world, how entities described in JSON place the light and a camera for a
 * named level, how the main camera reaches the fireworks canvas, when the enable and disable
 * events are heard, and which entities outlive a scene change. Most tests spawn the entity holding
 * the settings or the canvas first, because the component spawned or enabled afterwards looks for
 * it at that moment. Results are read from transforms, from static instance references and from
 * the error log. The scene tests load their scenes from a data folder and count entities by name
 * in the active and the persistent scene.
 */
#include "tests/flow/GameFixture.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "flow/ChangeSettingsOnStart.h"
#include "flow/FireWorks.h"
#include "flow/MainCamera.h"
#include "flow/OnDisableDo.h"
#include "flow/OnEnableDo.h"
#include "flow/PersistentSingleEntity.h"
#include "flow/WorldLight.h"

#include <gmock/gmock.h>

// The flow data lies in a folder beside the general test data, so the path steps up one level from
// the directory the build defines.
#define HEROGATE_TEST_DATA_FOLDER HEROGATE_TEST_DATA_DIR "/../flow/data"

namespace {

using engine::Vec3;

// The light starts at (9, 9, 9), a place no entry names, so a light that was not moved can be told
// from one that was. "City" appears twice with "School" between, which lets a test see whether the
// search stops at the first match.
constexpr const char* kLight = R"({ "name": "Light", "position": [9, 9, 9], "components": [
    { "type": "WorldLight",
      "lightSettings": [
        { "levelName": "City", "position": [1, 0, 0], "rotaion": [10, 0, 0] },
        { "levelName": "School", "position": [5, 5, 5], "rotaion": [0, 0, 0] },
        { "levelName": "City", "position": [2, 0, 0], "rotaion": [20, 0, 0] } ],
      "cameraSettings": [ { "levelName": "City", "position": [0, 7, -7], "rotaion": [45, 0, 0] } ] } ] })";

class PresentationTest : public flow_test::GameTest {
protected:
    // Must be spawned before a themed entity is enabled, since the settings are applied on enable
    // and are not applied later to a light that appears afterwards.
    engine::Entity& Light() { return *headless.Spawn("Light", kLight); }
    // A rig whose camera sits below the themed entity, switched off until asked.
    engine::Entity& Rig(const char* theme) {
        // The theme is spliced into the JSON unescaped, so it must be plain text without quotes or
        // backslashes. The camera starts at (3, 3, 3), which again matches no entry.
        std::string json = std::string(R"({ "name": "Rig", "active": false, "components": [
            { "type": "ChangeSettingsOnStart", "levelName": ")") +
                           theme + R"(" } ], "children": [ { "name": "Cam", "position": [3, 3, 3],
            "components": [ { "type": "Camera" } ] } ] })";
        return *headless.Spawn(std::string("Rig") + theme, json);
    }
};

// Both "City" entries are applied in list order: the light goes to (1, 0, 0) and then to (2, 0,
// 0), and its x angle ends at 20 rather than 10. Angles are compared with a tolerance because they
// come back from the transform's rotation.
TEST_F(PresentationTest, EveryMatchingEntryIsAppliedSoTheLastOneWins) {
    engine::Entity& light = Light();
    engine::Entity& rig = Rig("City");
    rig.SetActive(true);
    EXPECT_EQ(light.transform().position(), Vec3(2, 0, 0));
    EXPECT_NEAR(light.transform().eulerAngles().x, 20, 1e-3);
    engine::Entity& cam = *rig.FindChild("Cam");
    EXPECT_EQ(cam.transform().position(), Vec3(0, 7, -7));
    EXPECT_NEAR(cam.transform().eulerAngles().x, 45, 1e-3);
    // Applied again on every enable.
    light.transform().SetPosition(Vec3(0, 0, 0));
    // The light was pushed to the origin by hand, so finding it at (2, 0, 0) again proves that the
    // second enable applied the entries anew.
    rig.SetActive(false);
    rig.SetActive(true);
    EXPECT_EQ(light.transform().position(), Vec3(2, 0, 0));
}

TEST_F(PresentationTest, AThemeWithoutEntriesMovesNothing) {
    engine::Entity& light = Light();
    engine::Entity& rig = Rig("Asgard");
    rig.SetActive(true);
    EXPECT_EQ(light.transform().position(), Vec3(9, 9, 9));
    EXPECT_EQ(rig.FindChild("Cam")->transform().position(), Vec3(3, 3, 3));
}

// "City" does have light entries, yet the light stays put: a failed camera search stops the light
// settings as well, and leaves exactly one error.
TEST_F(PresentationTest, WithoutACameraBelowItAppliesNothing) {
    engine::Entity& light = Light();
    headless.Spawn("Bare", R"({ "name": "Bare", "components": [
        { "type": "ChangeSettingsOnStart", "levelName": "City" } ] })");
    EXPECT_EQ(light.transform().position(), Vec3(9, 9, 9));
    EXPECT_THAT(log().Texts(engine::LogLevel::Error),
                testing::ElementsAre(testing::HasSubstr("finds no camera")));
}

TEST_F(PresentationTest, AThemeInsideALevelMovesTheMainCamera) {
    engine::Entity& light = Light();
    // The fireworks must exist before the main camera, which hands itself over when it starts.
    // Without them an error would be logged and the empty log expected at the end would fail.
    headless.Spawn("Fireworks", R"({ "name": "Fireworks", "components": [ { "type": "Canvas",
        "id": "c" }, { "type": "FireWorks", "canvas": "#c" } ] })");
    auto main = headless.Spawn("Main", R"({ "name": "Main", "position": [0, 1, 0], "components": [
        { "type": "Camera" }, { "type": "MainCamera" } ] })");
    // A level's themed entity: no camera of its own, or only one that is switched off.
    int n = 0;
    for (const char* rig :
         {R"({ "name": "Level", "components": [
            { "type": "ChangeSettingsOnStart", "levelName": "City" } ] })",
          R"({ "name": "Level", "components": [ { "type": "Camera", "enabled": false },
            { "type": "ChangeSettingsOnStart", "levelName": "City" } ] })"}) {
        SCOPED_TRACE(rig);
        // Both are put back before each round, so the second case cannot pass on the positions
        // left by the first.
        main->transform().SetPosition(Vec3(0, 1, 0));
        light.transform().SetPosition(Vec3(9, 9, 9));
        auto level = headless.Spawn("Level" + std::to_string(++n), rig);
        // Even a camera on the same entity is passed over when it is disabled, and the main camera
        // is taken instead.
        EXPECT_EQ(level->GetComponent<ChangeSettingsOnStart>()->cam.Get(), main.Get());
        EXPECT_EQ(main->transform().position(), Vec3(0, 7, -7));
        EXPECT_NEAR(main->transform().eulerAngles().x, 45, 1e-3);
        EXPECT_EQ(light.transform().position(), Vec3(2, 0, 0));
        // Removed at once rather than at the end of a frame, so the first level is gone before the
        // second one looks for a camera.
        world().DestroyImmediate(*level);
    }
    EXPECT_THAT(log().Texts(engine::LogLevel::Error), testing::IsEmpty());
}

TEST_F(PresentationTest, TheMainCameraHandsItselfToTheFireworksCanvas) {
    headless.Spawn("Fw", R"({ "name": "Fw", "components": [ { "type": "Canvas", "id": "c",
        "renderMode": "ScreenSpaceCamera" }, { "type": "FireWorks", "canvas": "#c" } ] })");
    auto cam = headless.Spawn("Cam", R"({ "name": "Cam", "components": [ { "type": "Camera" },
        { "type": "MainCamera" } ] })");
    ASSERT_TRUE(MainCamera::instance);
    EXPECT_EQ(MainCamera::instanceCamera.Get(), cam->GetComponent<engine::Camera>());
    EXPECT_EQ(FireWorks::instance->canvas->worldCamera.Get(), cam->GetComponent<engine::Camera>());
}

// With the order reversed there is no canvas to hand over to. The two static references are set
// before that failure, so they hold although one null reference error is logged.
TEST_F(PresentationTest, AMainCameraBeforeTheFireworksIsRegisteredButCannotHandOver) {
    auto cam = headless.Spawn("Cam", R"({ "name": "Cam", "components": [ { "type": "Camera" },
        { "type": "MainCamera" } ] })");
    EXPECT_EQ(MainCamera::instance.Get(), cam->GetComponent<MainCamera>());
    EXPECT_EQ(MainCamera::instanceCamera.Get(), cam->GetComponent<engine::Camera>());
    EXPECT_THAT(log().Texts(engine::LogLevel::Error),
                testing::ElementsAre(testing::HasSubstr("NullReferenceError")));
}

// The two kinds of listener differ: the call authored in JSON runs on each of three disables,
// while the listener added from code is heard on the first only, so the count ends at 1.
TEST_F(PresentationTest, OnDisableDoIsHeardOnEveryDisableAndCodeListenersOnlyOnce) {
    auto e = headless.Spawn("Dis", R"({ "name": "Dis", "id": "self", "components": [
        { "type": "OnDisableDo", "id": "do", "Do": [ { "target": "#target", "method": "SetActive",
          "arg": true } ] } ],
        "children": [ { "name": "Target", "id": "target", "active": false } ] })");
    auto& d = *e->GetComponent<OnDisableDo>();
    engine::Entity& target = *e->FindChild("Target");
    int heard = 0;
    d.Do.listeners.Add([&] { ++heard; });
    for (int i = 0; i < 3; ++i) {
        // The target is switched off again in each round, otherwise the authored call of the first
        // round would satisfy the later checks.
        target.SetActive(false);
        d.SetEnabled(false);
        EXPECT_TRUE(target.activeSelf()) << "the authored call runs on every disable";
        d.SetEnabled(true);
    }
    EXPECT_EQ(heard, 1);
}

// Unlike the disable event, listeners added from code are kept here: three activations give a
// count of 3. The entity starts inactive so that the listener is in place before the first enable.
TEST_F(PresentationTest, OnEnableDoIsHeardOnEveryEnable) {
    auto e = headless.Spawn("En", R"({ "name": "En", "active": false, "components": [
        { "type": "OnEnableDo" } ] })");
    int heard = 0;
    e->GetComponent<OnEnableDo>()->Do.listeners.Add([&] { ++heard; });
    for (int i = 0; i < 3; ++i) {
        e->SetActive(true);
        e->SetActive(false);
    }
    EXPECT_EQ(heard, 3);
}

class SceneChangeTest : public flow_test::GameTest {
protected:
    void SetUp() override {
        world().assets().LoadFolder(std::string(HEROGATE_TEST_DATA_FOLDER) + "/scenes");
    }
    int Count(engine::Scene& scene, const char* name) {
        int n = 0;
        // Empty slots and entities already marked destroyed are passed over, so a duplicate that
        // has destroyed itself does not count even if it is still listed.
        for (const auto& e : scene.entities())
            if (e && !e->destroyed() && e->name() == name) ++n;
        return n;
    }
};

// Scene 0 supplies the first single instance, and the scene at index 1 brings another "Keeper"
// that must give way to it. "Carried" has no such rule and gains one copy with each load of scene
// 1.
TEST_F(SceneChangeTest, TheLoaderOpensTheNextSceneAndTheFirstPersistentSingleStays) {
    world().LoadSceneNow(0);
    engine::Ref<Brackenfold::Scripts::PersistentSingleEntity> first =
        Brackenfold::Scripts::PersistentSingleEntity::_instance;
    ASSERT_TRUE(first);
    Step(); // the loader asks for build index 1, opened at the end of the frame
    EXPECT_EQ(world().activeScene().name(), "Next");
    EXPECT_EQ(Count(world().activeScene(), "Plain"), 0) << "single mode replaced the scene";
    // The new scene is opened only at the end of the previous step, so one more frame is run
    // before its entities are counted.
    Step();
    EXPECT_EQ(Count(world().persistentScene(), "Keeper"), 1);
    EXPECT_EQ(Count(world().activeScene(), "Keeper"), 0) << "the duplicate destroyed itself";
    EXPECT_EQ(Brackenfold::Scripts::PersistentSingleEntity::_instance, first);
    EXPECT_EQ(Count(world().persistentScene(), "Carried"), 1);
    world().LoadSceneNow(1);
    Step();
    EXPECT_EQ(Count(world().persistentScene(), "Carried"), 2) << "each load carries its own";
    EXPECT_EQ(Count(world().persistentScene(), "Keeper"), 1);
}

} // namespace
