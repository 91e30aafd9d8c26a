/*
 * Checks the wave display without a renderer: the announcement text, the kill-progress bar, the
 * timer bar, the divider markers and the skull. Each test starts from a freshly spawned display
 * whose components are joined by ids in the JSON and by shared event and timer assets. Calls go to
 * the display's single instance or to an asset, time is then stepped in fixed frames, and the
 * result is read from text, scale, slider values and active flags. The assets must exist before
 * the display is spawned, because it refers to them by name.
 */
#include "ui/waves/WaveUI.h"
#include "engine/core/AssetDatabase.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/GlobalEvent.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/waves/ProgressBarWaveDivider.h"
#include "ui/waves/TimeProgression_SO.h"
#include "ui/waves/WaveSkull.h"

#include <gtest/gtest.h>

using My::Scriptables::Managers::TimeProgression_SO;
using My::UI::WaveUI;

namespace {

// Fifty frames a second. Animated values change only on a frame, so the waits in the tests keep
// well clear of the moments they check around.
constexpr float kFrame = 0.02f;

class WaveUITest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        world().assets().LoadTexts({
            {"Win", R"({ "type": "GlobalEvent" })"},
            {"Lose", R"({ "type": "GlobalEvent" })"},
            {"Restart", R"({ "type": "GlobalEvent" })"},
            {"Timer", R"({ "type": "TimeProgression_SO" })"},
        });
        display = headless.Spawn("Display", R"({ "name": "Display",
          "components": [ { "type": "WaveUI", "slider": "#bar", "holder": "#holder",
            "waveText": "#text", "OnWIn": "@Win", "OnLose": "@Lose", "OnRestart": "@Restart",
            "waveDividers": ["#divider"] },
            { "type": "WaveSkull", "waveSkull": "#skull" } ],
          "children": [
            { "name": "Holder", "id": "holder", "active": false, "children": [
              { "name": "Bar", "components": [ { "type": "Slider", "id": "bar", "minValue": 0 } ] },
              { "name": "Divider", "components": [
                { "type": "ProgressBarWaveDivider", "id": "divider", "BackGround": "#back",
                  "YellowStar": "#star" } ],
                "children": [
                  { "name": "Back", "position": [1, 0, 0], "components": [ { "type": "Image", "id": "back" } ] },
                  { "name": "Star", "active": false, "components": [ { "type": "Image", "id": "star" } ] } ] } ] },
            { "name": "Text", "components": [ { "type": "Text", "id": "text" } ] },
            { "name": "Skull", "id": "skull" },
            { "name": "Timer Holder", "id": "timerHolder", "active": false, "children": [
              { "name": "Timer Bar", "components": [ { "type": "Slider", "id": "timerBar" } ] } ] },
            { "name": "Timer Setter", "components": [
              { "type": "OnAwakeSetTimeProgressionComponents", "timeProgression": "@Timer",
                "holder": "#timerHolder", "slider": "#timerBar" } ] } ] })");
        // Lets the spawned components start and settle before a test reads the display.
        Step(2, kFrame);
    }

    WaveUI& ui() { return *WaveUI::instance; }
    engine::Entity& Child(const char* name) { return *world().activeScene().FindEntity(name); }
    engine::Slider& Bar() { return *Child("Bar").GetComponent<engine::Slider>(); }
    engine::Text& Text() { return *Child("Text").GetComponent<engine::Text>(); }
    // Visibility of the text is judged by its scale: 0 is hidden and 1 is fully shown, while the
    // entity itself stays active.
    float TextScale() { return Child("Text").transform().localScale().x; }
    TimeProgression_SO& Timer() { return world().assets().Get<TimeProgression_SO>("Timer"); }
    void Run(double seconds) { StepSeconds(seconds, kFrame); }

    engine::Ref<engine::Entity> display;
};

// ---- the announcement text ---------------------------------------------------------------------

TEST_F(WaveUITest, TextStartsHiddenShowsAndHidesAfterItsTime) {
    EXPECT_EQ(WaveUI::instance.Get(), display->GetComponent<WaveUI>());
    EXPECT_EQ(TextScale(), 0.0f);
    ui().SetText("Get Ready!", 2.0f);
    EXPECT_EQ(Text().text, "Get Ready!");
    // The waits add up to 0.3 s, 1.9 s and 2.3 s. The first lies past the growth, and the other
    // two lie on either side of the two-second hide, the last with room for the shrink.
    Run(0.3);
    EXPECT_EQ(TextScale(), 1.0f);
    Run(1.6);
    EXPECT_EQ(TextScale(), 1.0f) << "still up before its two seconds";
    Run(0.4);
    EXPECT_EQ(TextScale(), 0.0f);
}

TEST_F(WaveUITest, ANewerTextCancelsThePendingHide) {
    ui().SetText("Get Ready!", 2.0f);
    Run(1.0);
    // The first text's hide was due at 2.0 s, one second from here. Running five more seconds
    // passes that moment, so a hide left pending would bring the scale down to 0.
    ui().SetText("Claiming...", 9999.0f);
    Run(5.0);
    EXPECT_EQ(Text().text, "Claiming...");
    EXPECT_EQ(TextScale(), 1.0f);
}

TEST_F(WaveUITest, ShortFormsHideAfterASecondAndAHalf) {
    ui().SetText("Wave");
    // Looks at 1.4 s and again at 1.8 s, on either side of the 1.5 s hide and with time for the
    // shrink.
    Run(1.4);
    EXPECT_EQ(TextScale(), 1.0f);
    Run(0.4);
    EXPECT_EQ(TextScale(), 0.0f);
    // The integer overload does not write the number into the text; it only brings up what is
    // already there and starts the same hide time afresh.
    ui().SetText(7);
    EXPECT_EQ(Text().text, "Wave") << "the index form shows the current text again";
    Run(0.3);
    EXPECT_EQ(TextScale(), 1.0f);
    Run(1.5);
    EXPECT_EQ(TextScale(), 0.0f);
}

TEST_F(WaveUITest, HideIsDroppedWhenTheDisplayIsSwitchedOff) {
    ui().SetText("Get Ready!", 1.0f);
    Run(0.3);
    // Switching off and on at 0.3 s drops the hide that was due at 1.0 s. The two seconds that
    // follow run well past it, and the text is still up.
    display->SetActive(false);
    display->SetActive(true);
    Run(2.0);
    EXPECT_EQ(TextScale(), 1.0f) << "it stays until the next text";
}

// ---- the kill-progress bar ---------------------------------------------------------------------

TEST_F(WaveUITest, BarRangeAndProgress) {
    // Only the second argument sets the range, here 0 to 12, and the value starts from zero.
    ui().SetNumberOfWaves(3, 12);
    EXPECT_EQ(Bar().maxValue(), 12.0f);
    EXPECT_EQ(Bar().value(), 0.0f) << "the 3 has no effect";
    ui().SetProgressValue(1);
    ui().SetProgressValue(1);
    EXPECT_EQ(Bar().value(), 2.0f);
    // Progress is added to the current value: 2 and twenty more would make 22, which the bar holds
    // at its maximum of 12.
    for (int i = 0; i < 20; ++i)
        ui().SetProgressValue(1);
    EXPECT_EQ(Bar().value(), 12.0f) << "full, not past full";
    // A range of zero is accepted and pulls the value down with it, from 12 to 0.
    ui().SetNewProgress(0);
    EXPECT_EQ(Bar().maxValue(), 0.0f);
    EXPECT_EQ(Bar().value(), 0.0f);
}

TEST_F(WaveUITest, EnableShowsTheBarAndNothingHidesIt) {
    EXPECT_FALSE(Child("Holder").activeSelf());
    ui().Enable();
    EXPECT_TRUE(Child("Holder").activeSelf());
    // None of these three calls switches the holder off, so once shown the bar stays up.
    ui().Disable();
    ui().Clear();
    ui().GoToNext(2);
    EXPECT_TRUE(Child("Holder").activeSelf());
}

TEST_F(WaveUITest, RegistersOnTheLevelChannelsWhenEnabled) {
    // Reads the listener count of the event inside a channel asset. Exactly one means the display
    // subscribed once; a second subscription would run its handlers twice.
    auto count = [&](const char* name) {
        return world()
            .assets()
            .Get<My::Scriptables::Event::GlobalEvent>(name)
            .InnerEvent()
            ->listeners.Count();
    };
    EXPECT_EQ(count("Win"), 1u);
    EXPECT_EQ(count("Lose"), 1u);
    EXPECT_EQ(count("Restart"), 1u);
    world().assets().Get<My::Scriptables::Event::GlobalEvent>("Restart").Invoke();
    EXPECT_EQ(Bar().maxValue(), 1.0f) << "its listener changes nothing";
}

// ---- the timer bar, the markers and the skull
// ------------------------------------------------------

TEST_F(WaveUITest, TimerBarIsHandedOverAndDrivenThroughItsAsset) {
    TimeProgression_SO& timer = Timer();
    // The holder was filled in by the setter component in the tree, not by the asset's own JSON.
    // The setter sits on an active entity because the timer holder itself starts inactive.
    ASSERT_EQ(timer.holder.Get(), &Child("Timer Holder"));
    timer.OnStart(30);
    EXPECT_TRUE(Child("Timer Holder").activeSelf());
    auto& bar = *Child("Timer Bar").GetComponent<engine::Slider>();
    EXPECT_EQ(bar.maxValue(), 30.0f);
    EXPECT_EQ(bar.value(), 30.0f);
    // This call replaces the value, while OnValueChange adds a signed amount: 30 becomes 12.5, and
    // then 12.5 - 2.5 gives 10.
    timer.UpdateWholeValue(12.5f);
    EXPECT_EQ(bar.value(), 12.5f);
    timer.OnValueChange(-2.5f);
    EXPECT_EQ(bar.value(), 10.0f);
    timer.Disable();
    EXPECT_FALSE(Child("Timer Holder").activeSelf());
}

TEST_F(WaveUITest, DividerShowsItsStarAndSlidesItsBody) {
    auto& divider = *Child("Divider").GetComponent<My::UI::ProgressBarWaveDivider>();
    divider.Disable();
    EXPECT_FALSE(Child("Divider").activeSelf());
    EXPECT_FALSE(Child("Star").activeSelf());
    divider.Enable();
    EXPECT_TRUE(Child("Divider").activeSelf());
    EXPECT_TRUE(Child("Star").activeSelf());
    // Takes away only the star; Disable above switches off the whole divider entity.
    divider.Deactivate();
    EXPECT_FALSE(Child("Star").activeSelf());
    // Only x is followed: the body starts at (1, 0, 0) and ends at x = 5 with y still 0, although
    // 9 was passed. The wait lets the slide finish.
    divider.SetPosition(engine::Vec3(5, 9, 9));
    Run(0.6);
    EXPECT_FLOAT_EQ(Child("Back").transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(Child("Back").transform().position().y, 0.0f);
}

TEST_F(WaveUITest, SkullPublishesItsTransform) {
    // The component sits on the display's root, yet the published reference is the separate entity
    // named in its waveSkull field.
    EXPECT_EQ(My::UI::WaveSkull::instance.Get(), &Child("Skull"));
}

} // namespace
