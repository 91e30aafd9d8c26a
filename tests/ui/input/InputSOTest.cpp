/*
 * Checks the asset that owns the input wrapper and the marker that flashes where a touch is
 * released. The first fixture writes small asset files into a scratch folder beside a copy of the
 * shipped actions, loads the folder, and then simulates drags and trigger pulls. The second builds
 * on it with a HUD holding the marker and an arena whose on-screen control turns touches into
 * trigger values. A release there cancels Fire, and that is the event the indicator answers, so
 * nothing shows until input is enabled.
 */
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/ScratchFolder.h"
#include "ui/input/Input_SO.h"
#include "ui/input/TouchIndicator.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using namespace engine;
using My::Scriptables::Input_SO;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {
const std::string kInputFolder = std::string(HEROGATE_ASSETS_DIR) + "/input";

// Counts Fire releases and Rotate turns.
struct Listener {
    // Counters and not flags, so a subscription that was doubled or lost across a switch shows up
    // in the number.
    int fired = 0;
    int turned = 0;
    void Fire(const CallbackContext&) { ++fired; }
    void Rotate(const CallbackContext&) { ++turned; }
};
} // namespace

class InputSwitching : public testing_support::HeadlessTest {
protected:
    testing_support::ScratchFolder scratch{"input-so"};
    // Taken from the scratch folder, which therefore has to be declared first: members are
    // initialised in order of declaration.
    const std::filesystem::path folder = scratch.path();
    void SetUp() override {
        std::filesystem::copy_file(kInputFolder + "/InputOfPlayer.inputactions",
                                   folder / "InputOfPlayer.inputactions");
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a test loads the folder.
        std::ofstream(folder / name) << text;
    }
    InputSystem& input() { return world().System<InputSystem>(); }
    void Drag() {
        input().QueueTouch(0, TouchPhase::Began, {500, 500});
        // Start and move are handled in one frame, giving a single turn; the release gets its own
        // frame and does not add another.
        input().QueueTouch(0, TouchPhase::Moved, {520, 500});
        Step();
        input().QueueTouch(0, TouchPhase::Ended, {520, 500});
        Step();
    }
    void PullTrigger() {
        input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
        // The frame between press and release lets Fire start before it is cancelled, and the
        // cancel is what the listener counts.
        Step();
        input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
        Step();
    }
};

TEST_F(InputSwitching, EnableAndDisableSwitchAllInputWhileSubscriptionsStay) {
    Write("Input_SO.json", R"({ "type": "Input_SO", "actions": "@InputOfPlayer" })");
    world().assets().LoadFolder(folder.string());
    Input_SO& so = world().assets().Get<Input_SO>("Input_SO");
    Listener l;
    auto gameplay = so.inputs->Gameplay();
    // Subscribed once, before any switching. The counts going 0, 1, 1, 2 then show that enabling
    // and disabling neither drop nor repeat a subscription.
    gameplay.Fire().cancelled.Add<&Listener::Fire>(&l);
    gameplay.Rotate().performed.Add<&Listener::Rotate>(&l);

    PullTrigger(); // a new wrapper is off
    Drag();
    EXPECT_EQ(l.fired, 0);
    EXPECT_EQ(l.turned, 0);

    so.Enable();
    EXPECT_TRUE(so.inputs->Gameplay().enabled());
    EXPECT_TRUE(so.inputs->UI().enabled());
    PullTrigger();
    Drag();
    EXPECT_EQ(l.fired, 1);
    EXPECT_EQ(l.turned, 1);

    so.Disable();
    EXPECT_FALSE(so.inputs->Gameplay().enabled());
    EXPECT_FALSE(so.inputs->UI().enabled());
    PullTrigger();
    Drag();
    EXPECT_EQ(l.fired, 1);
    EXPECT_EQ(l.turned, 1);

    so.Enable();
    PullTrigger();
    Drag();
    EXPECT_EQ(l.fired, 2);
    EXPECT_EQ(l.turned, 2);
}

TEST_F(InputSwitching, TheLastLoadedInputAssetIsTheInstanceAndEachHasItsOwnWrapper) {
    EXPECT_FALSE(Input_SO::instance); // a fresh world starts without one
    Write("A.json", R"({ "type": "Input_SO", "actions": "@InputOfPlayer" })");
    Write("B.json", R"({ "type": "Input_SO", "actions": "@InputOfPlayer" })");
    world().assets().LoadFolder(folder.string());
    Input_SO& a = world().assets().Get<Input_SO>("A");
    Input_SO& b = world().assets().Get<Input_SO>("B");
    // Both assets refer to the same actions, yet each gets a wrapper of its own, so switching one
    // off leaves the other listening.
    EXPECT_EQ(Input_SO::instance.Get(), &b);
    EXPECT_NE(a.inputs.get(), b.inputs.get());

    Listener la, lb;
    a.inputs->Gameplay().Fire().cancelled.Add<&Listener::Fire>(&la);
    b.inputs->Gameplay().Fire().cancelled.Add<&Listener::Fire>(&lb);
    a.Enable();
    b.Enable();
    Input_SO::instance->Disable(); // a restart switches off the instance's input only
    PullTrigger();
    EXPECT_EQ(la.fired, 1);
    EXPECT_EQ(lb.fired, 0);
}

TEST_F(InputSwitching, AnInputAssetWithoutItsActionsSaysSoAndNothingCrashes) {
    Write("Input_SO.json", R"({ "type": "Input_SO" })");
    world().assets().LoadFolder(folder.string());
    Input_SO& so = world().assets().Get<Input_SO>("Input_SO");
    // The failure is logged while the folder loads and does not escape from it. The asset still
    // exists, but without a wrapper, and it does not become the instance.
    EXPECT_THAT(
        log().Texts(LogLevel::Error),
        ElementsAre(
            "NullReferenceError: The InputActionAsset reference is missing or was destroyed"));
    EXPECT_FALSE(so.inputs);
    EXPECT_FALSE(Input_SO::instance);
    EXPECT_THROW(so.Enable(), NullReferenceError);
    EXPECT_THROW(so.inputs->Gameplay(), NullReferenceError);
}

// ---- the touch marker -----------------------------------------------------------------------

class TouchMarker : public InputSwitching {
protected:
    Ref<Entity> hud;
    Transform* marker = nullptr;
    Input_SO* so = nullptr;

    void SetUp() override {
        // The base copies the actions file into the folder; without it the reference in the JSON
        // written next would have nothing to resolve to.
        InputSwitching::SetUp();
        Write("Input_SO.json", R"({ "type": "Input_SO", "actions": "@InputOfPlayer" })");
        world().assets().LoadFolder(folder.string());
        so = &world().assets().Get<Input_SO>("Input_SO");
        hud = headless.Spawn("Hud", R"({ "name": "Hud", "components": [ { "type": "Canvas" } ],
            "children": [
              { "name": "Marker", "id": "marker", "scale": 0,
                "components": [ { "type": "RectTransform", "sizeDelta": [80, 80] },
                                { "type": "Image", "raycastTarget": false } ] },
              { "name": "Indicator", "components": [
                { "type": "TouchIndicator", "inputs": "@Input_SO", "touch": "#marker" } ] } ] })");
        headless.Spawn("Arena", R"({ "name": "Arena", "components": [
            { "type": "OnScreenControl", "controlPath": "<Gamepad>/rightTrigger" } ] })");
        marker = &hud->FindChild("Marker")->transform();
    }
    void Tap(Vec2 at) {
        input().QueueTouch(0, TouchPhase::Began, at);
        Step();
        input().QueueTouch(0, TouchPhase::Ended, at);
        Step(1, 0); // the release, before any tween time passes
    }
    float scale() const { return marker->localScale().x; }
};

TEST_F(TouchMarker, NothingShowsBeforeInputIsEnabled) {
    Tap({300, 400});
    StepSeconds(0.3);
    EXPECT_EQ(scale(), 0);
    // The position is checked as well as the scale, since the scale alone could not tell an
    // ignored release from one that moved a hidden marker.
    EXPECT_NE(Vec2(marker->position()), Vec2(300, 400));
}

TEST_F(TouchMarker, AReleaseFlashesTheMarkerWhereThePlayerLetGo) {
    so->Enable();
    Tap({300, 400});
    EXPECT_EQ(Vec2(marker->position()), Vec2(300, 400));
    EXPECT_EQ(scale(), 0);
    // The linear share would be 0.15 / 0.25 = 0.6. The out-quad curve gives 1 - 0.4 * 0.4 = 0.84,
    // which lies between the two bounds.
    Step(3, 0.05f);           // 0.15 s of 0.25
    EXPECT_GT(scale(), 0.6f); // out-quad: well past the linear share
    EXPECT_LT(scale(), 0.95f);
    Step(2, 0.05f);
    EXPECT_NEAR(scale(), 1.0f, 1e-3f);
    // The tests read the scale from x alone, so this makes sure that the other axes follow it.
    EXPECT_EQ(marker->localScale(), Vec3(scale()));
    Step(2, 0.05f);
    EXPECT_LT(scale(), 0.9f); // shrinking
    EXPECT_GT(scale(), 0.1f);
    // Completes five frames of shrinking, 0.25 s, the same time the growth took.
    Step(3, 0.05f);
    EXPECT_NEAR(scale(), 0.0f, 1e-3f);
    Step(5, 0.05f);
    EXPECT_NEAR(scale(), 0.0f, 1e-3f); // and it stays hidden
}

TEST_F(TouchMarker, AReleaseWhileAnimatingMovesItAndStartsAgainFromZero) {
    so->Enable();
    // What the marker looks like right after the indicator has handled a release.
    std::vector<std::pair<Vec2, float>> seen;
    // Added after the indicator's own handler, so it runs once the marker has been moved and
    // reset. Subscribing before the indicator would record the old state.
    so->inputs->Gameplay().Fire().cancelled.Add(
        [&](const CallbackContext&) { seen.emplace_back(Vec2(marker->position()), scale()); });
    Tap({300, 400});
    Step(4, 0.05f);
    // Makes sure the marker is visibly large before the second release; otherwise the zero
    // recorded for that release would prove nothing.
    ASSERT_GT(scale(), 0.5f);
    Tap({700, 1200});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, Vec2(700, 1200));
    EXPECT_EQ(seen[1].second, 0);
    // The earlier tweens run their course; the last one started brings it back to nothing.
    StepSeconds(1.0);
    EXPECT_NEAR(scale(), 0.0f, 1e-3f);
    EXPECT_EQ(Vec2(marker->position()), Vec2(700, 1200));
}

TEST_F(TouchMarker, ADisabledIndicatorStopsListening) {
    so->Enable();
    auto& fire = so->inputs->Gameplay().Fire();
    const size_t before = fire.cancelled.Count();
    hud->FindChild("Indicator")->SetActive(false);
    // Exactly one subscriber goes away with the indicator. The count returning to its former value
    // at the end shows that reactivation subscribes once and does not add a duplicate.
    EXPECT_EQ(fire.cancelled.Count(), before - 1);
    Tap({300, 400});
    StepSeconds(0.3);
    EXPECT_EQ(scale(), 0);
    hud->FindChild("Indicator")->SetActive(true);
    EXPECT_EQ(fire.cancelled.Count(), before);
}
