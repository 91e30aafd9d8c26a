/*
 * Steps a headless world in frames of 1/64 second and checks a window's opacity, touch flags,
 * pop-in scales and notices at chosen moments. The first tests build one recording window from
 * JSON with chosen times; GameWindowsTest builds the window set with its three windows, and a
 * level with one front. A typical test settles the window with a zero-duration call, notes the
 * clock, makes the call under test and steps to offsets from that clock. A delay or duration of -1
 * takes the window's authored value, while a duration of 0 overrides it and acts at once.
 */
#include "tests/flow/GameFixture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/CostomLevelManager.h"
#include "flow/Level.h"
#include "flow/SceneUI.h"
#include "framework/Statistics.h"
#include "ui/windows/CanvasGroupBased.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace window_test {

// A window that records what it is told, in order.
class RecordingWindow : public UI::CanvasGroupBased {
public:
    // Entries read like "all true"; a test that compares the whole list clears it after its setup
    // calls.
    std::vector<std::string> events;

protected:
    // The listeners are added while the window is being created, so a spawned window records its
    // very first Enable.
    void OnCreate() override {
        CanvasGroupBased::OnCreate();
        OnEnableAll.Add([this](bool v) { events.push_back(fmt::format("all {}", v)); });
        OnEnableInteractable.Add(
            [this](bool v) { events.push_back(fmt::format("interactable {}", v)); });
    }
    // Replaces the base step rather than extending it; in a zero-duration call this entry comes
    // last.
    void OnEnableEnd(bool value) override { events.push_back(fmt::format("end {}", value)); }
};

} // namespace window_test

// Base brings in the fields the JSON below sets, such as canvasGroup and showDelay; this class
// adds none of its own.
HG_COMPONENT(window_test::RecordingWindow) {
    t.Base<UI::CanvasGroupBased>();
}

namespace {

using window_test::RecordingWindow;

constexpr float kDt = 1.0f / 64; // exact in binary: 0.25 s is 16 frames

class WindowTest : public flow_test::GameTest {
protected:
    // Must come before the first Spawn, which finds the component by the name in the JSON.
    WindowTest() { engine::RegisterType<RecordingWindow>(); }
    // A window with the given authored times and its two pop-in elements.
    RecordingWindow& Make(float showDelay, float fadeIn, float fadeOut) {
        std::string name = fmt::format("W{}_{}_{}", showDelay, fadeIn, fadeOut);
        // Doubled braces become single ones in the JSON, and the three plain pairs take the times
        // in order. "#w" points the window at the CanvasGroup of its own entity, while "#no" and
        // "#save" name the children whose scale Pop reads.
        auto root = headless.Spawn(name, fmt::format(R"({{ "name": "Window", "id": "w",
            "components": [ {{ "type": "CanvasGroup" }},
                {{ "type": "RecordingWindow", "canvasGroup": "#w", "showDelay": {},
                   "fadeInDuration": {}, "fadeOutDuration": {}, "noThanks": "#no",
                   "saveProgress": "#save" }} ],
            "children": [ {{ "name": "NoThanks", "id": "no" }}, {{ "name": "Save", "id": "save" }} ] }})",
                                                     showDelay, fadeIn, fadeOut));
        return *root->GetComponent<RecordingWindow>();
    }
    static float Alpha(RecordingWindow& w) { return w.canvasGroupRef().alpha(); }
    // Reading the state also checks it. The check is an EXPECT because a fatal ASSERT cannot be
    // used in a function that returns a value.
    static bool Touchable(RecordingWindow& w) {
        const engine::CanvasGroup& g = w.canvasGroupRef();
        EXPECT_EQ(g.interactable, g.blocksRaycasts) << "the two flags move together";
        return g.blocksRaycasts;
    }
    // Finds the child by its name, such as "NoThanks", not by its id "no"; x alone stands for the
    // whole scale.
    static float Pop(RecordingWindow& w, const char* element) {
        return w.entity().FindChild(element)->transform().localScale().x;
    }
    // Steps until `seconds` of game time have passed since `from`.
    void StepTo(double from, double seconds) {
        // The tolerance keeps a rounding error from adding a frame. A target between two frames is
        // passed by less than one: 0.9 s takes 58 frames and ends at 0.90625 s. A target already
        // reached takes none.
        while (world().time().time < from + seconds - 1e-9)
            Step(1, kDt);
    }
};

// The -1 values pick up the authored delay and duration, both 0 here, and no frame is stepped
// before the checks.
TEST_F(WindowTest, WithNoAuthoredTimesAShowIsCompleteBeforeItReturns) {
    RecordingWindow& w = Make(0, 0, 0);
    w.Enable(true, -1, -1);
    EXPECT_TRUE(w.IsShown());
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    EXPECT_TRUE(Touchable(w));
    EXPECT_THAT(w.events, testing::ElementsAre("all true", "interactable true", "end true"));
}

TEST_F(WindowTest, AHideIgnoresTheDelay) {
    RecordingWindow& w = Make(0, 0, 0);
    w.Enable(true, 0, 0);
    w.events.clear();
    // If the delay counted, the window would still be shown below, since no frame runs between
    // this call and the checks.
    w.Enable(false, 5, 0);
    EXPECT_FALSE(w.IsShown());
    EXPECT_FLOAT_EQ(Alpha(w), 0);
    EXPECT_FALSE(Touchable(w));
    EXPECT_THAT(w.events, testing::ElementsAre("all false", "interactable false", "end false"));
}

// The timeline of a 0.5-second show: opacity and touches by 0.5 s, pop-ins from 0.5 to 0.75 s.
TEST_F(WindowTest, AFadeInTakesTouchesOnlyOnceFullyShownThenPopsItsElementsIn) {
    RecordingWindow& w = Make(0, 0, 0);
    // A hide with a duration shrinks the pop-in elements, which the show must then bring back.
    w.Enable(false, 0, 0.5f);
    // One second covers the whole hide, whose last fade ends at 0.75 s.
    StepTo(world().time().time, 1.0); // hidden, pop-ins shrunk
    ASSERT_FLOAT_EQ(Pop(w, "NoThanks"), 0);
    const double t0 = world().time().time;
    w.Enable(true, 0, 0.5f);
    EXPECT_TRUE(w.IsShown());
    // The list still holds the entries of the earlier hide, so only the presence of this one is
    // checked.
    EXPECT_THAT(w.events, testing::Contains("all true"));
    StepTo(t0, 0.25);
    // Half the time has gone and a linear fade would stand at 0.5, so the fade has to run ahead of
    // linear.
    EXPECT_GT(Alpha(w), 0.5f);
    EXPECT_LT(Alpha(w), 1);
    EXPECT_FALSE(Touchable(w));
    StepTo(t0, 0.5);
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    EXPECT_TRUE(Touchable(w));
    // The window is opaque and touchable by now, yet its elements have not begun to grow.
    EXPECT_FLOAT_EQ(Pop(w, "NoThanks"), 0);
    StepTo(t0, 0.625);
    EXPECT_GT(Pop(w, "NoThanks"), 0);
    EXPECT_LT(Pop(w, "Save"), 1);
    StepTo(t0, 0.75);
    EXPECT_FLOAT_EQ(Pop(w, "NoThanks"), 1);
    EXPECT_FLOAT_EQ(Pop(w, "Save"), 1);
}

// The timeline of a 0.5-second hide: pop-ins shrink first, touches stop at 0.5 s and the fade
// runs from 0.25 to 0.75 s.
TEST_F(WindowTest, AFadeOutShrinksFirstAndCatchesTouchesUntilItsDurationEnds) {
    RecordingWindow& w = Make(0, 0, 0);
    // Settles the window fully shown, so that t0 marks the start of the hide alone.
    w.Enable(true, 0, 0);
    const double t0 = world().time().time;
    w.Enable(false, 0, 0.5f);
    EXPECT_FALSE(w.IsShown());
    StepTo(t0, 0.125);
    EXPECT_LT(Pop(w, "NoThanks"), 1);
    EXPECT_GT(Pop(w, "Save"), 0);
    // Opacity must not move while the elements are still shrinking.
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    StepTo(t0, 0.25);
    EXPECT_FLOAT_EQ(Pop(w, "NoThanks"), 0);
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    EXPECT_TRUE(Touchable(w));
    StepTo(t0, 0.5);
    // Touches end while the fade is halfway through its time, so a window can still be visible and
    // no longer catch taps.
    EXPECT_FALSE(Touchable(w));
    EXPECT_GT(Alpha(w), 0);
    EXPECT_LT(Alpha(w), 1);
    StepTo(t0, 0.75);
    EXPECT_FLOAT_EQ(Alpha(w), 0);
}

TEST_F(WindowTest, ADelayedShowWaitsAndReadsHiddenMeanwhile) {
    // The authored delay of 1 s is the one the -1 below picks up.
    RecordingWindow& w = Make(1.0f, 0, 0);
    w.Enable(false, 0, 0);
    w.events.clear();
    const double t0 = world().time().time;
    w.Enable(true, -1, 0);
    EXPECT_TRUE(w.HasPendingRoutine());
    StepTo(t0, 0.9);
    // Until the delay ends the call shows no effect: the state, the opacity and the notices all
    // wait for it.
    EXPECT_FALSE(w.IsShown());
    EXPECT_FLOAT_EQ(Alpha(w), 0);
    EXPECT_TRUE(w.events.empty());
    StepTo(t0, 1.0);
    EXPECT_TRUE(w.IsShown());
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    EXPECT_TRUE(Touchable(w));
}

// A hide that switches touches later replaces the pending delayed show; an immediate hide does
// not touch it, so the window still shows when the delay ends.
TEST_F(WindowTest, AHideCancelsAPendingShowOnlyWhenItHasADuration) {
    struct Case {
        float hideDuration;
        bool shownInTheEnd;
    };
    // The show is due 1 s after t0 and the hide comes at 0.5 s. With 0.25 the show is dropped and
    // the window is still hidden at 2 s; with 0 the show stays pending and takes effect at 1 s.
    for (Case c : {Case{0.25f, false}, Case{0, true}}) {
        SCOPED_TRACE(fmt::format("hide over {}", c.hideDuration));
        RecordingWindow& w = Make(1.0f, 0, 0);
        w.Enable(false, 0, 0);
        const double t0 = world().time().time;
        w.Enable(true, -1, 0);
        StepTo(t0, 0.5);
        w.Enable(false, 0, c.hideDuration);
        StepTo(t0, 2.0);
        EXPECT_EQ(w.IsShown(), c.shownInTheEnd);
        EXPECT_FLOAT_EQ(Alpha(w), c.shownInTheEnd ? 1 : 0);
        EXPECT_EQ(Touchable(w), c.shownInTheEnd);
        // Both rounds build a window with the same name and ids, so the first is removed before
        // the second is made.
        world().DestroyImmediate(w.entity());
    }
}

TEST_F(WindowTest, APendingShowIsDroppedWhenTheWindowIsSwitchedOff) {
    RecordingWindow& w = Make(1.0f, 0, 0);
    w.Enable(false, 0, 0);
    w.Enable(true, -1, 0);
    // Switching the entity off drops the delayed show for good: 1.5 s pass, more than the 1 s
    // delay, and switching it back on does not revive it.
    w.entity().SetActive(false);
    StepTo(world().time().time, 1.5);
    w.entity().SetActive(true);
    EXPECT_FALSE(w.IsShown());
    EXPECT_FLOAT_EQ(Alpha(w), 0);
}

// The JSON sets neither noThanks nor saveProgress. The authored fade-out of 0.5 s, picked up by
// -1, needs the element and throws out of Enable itself, not on a later frame; the 0 passed
// afterwards replaces that duration.
TEST_F(WindowTest, HidingWithAFadeNeedsItsPopInElement) {
    auto root = headless.Spawn("NoPop", R"({ "name": "Window", "id": "w",
        "components": [ { "type": "CanvasGroup" },
            { "type": "RecordingWindow", "canvasGroup": "#w", "fadeOutDuration": 0.5 } ] })");
    auto& w = *root->GetComponent<RecordingWindow>();
    EXPECT_THROW(w.Enable(false, -1, -1), engine::NullReferenceError);
    // An immediate hide needs none.
    EXPECT_NO_THROW(w.Enable(false, -1, 0));
}

// ---- the three windows of the game ---------------------------------------------------------

class GameWindowsTest : public WindowTest {
protected:
    // The ids tie the tree together both ways: SceneUI points at its windows, and the losing
    // window points back through "#ui". The banner text doubles as the game window's noThanks and
    // the bar as its saveProgress, so a fading hide of that window has the elements it needs.
    void SetUp() override {
        auto root = headless.Spawn("Windows", R"({ "name": "UI", "components": [
              { "type": "SceneUI", "id": "ui", "gameWindow": "#game", "victoryWindow": "#victory",
                "losingWindow": "#losing" } ],
            "children": [
              { "name": "Game", "id": "gameEntity", "components": [ { "type": "CanvasGroup" },
                  { "type": "GameWindow", "id": "game", "canvasGroup": "#gameEntity",
                    "currentLevelText": "#banner", "progressImage": "#bar",
                    "restartButton": null, "noThanks": "#banner", "saveProgress": "#bar" } ],
                "children": [
                  { "name": "Banner", "id": "banner", "components": [ { "type": "Text" } ] },
                  { "name": "Bar", "id": "bar", "components": [ { "type": "Image" } ] } ] },
              { "name": "Victory", "id": "victoryEntity", "components": [ { "type": "CanvasGroup" },
                  { "type": "VictoryWindow", "id": "victory", "canvasGroup": "#victoryEntity",
                    "completedLevelNumberText": "#done", "noThanks": "#done",
                    "saveProgress": "#done" } ],
                "children": [ { "name": "Done", "id": "done", "components": [ { "type": "Text" } ] } ] },
              { "name": "Losing", "id": "losingEntity", "components": [ { "type": "CanvasGroup" },
                  { "type": "LosingWindow", "id": "losing", "canvasGroup": "#losingEntity",
                    "sceneUI": "#ui", "noThanks": "#pop", "saveProgress": "#pop" } ],
                "children": [ { "name": "Pop", "id": "pop" } ] } ] })");
        ui_ = root->GetComponent<SceneUI>();
        auto level = headless.Spawn("Lvl", R"({ "name": "Level", "id": "level",
            "components": [ { "type": "Level" } ],
            "children": [ { "name": "Front", "components": [
                { "type": "CostomLevelManager", "level": "#level" } ] } ] })");
        level_ = level->GetComponent<Level>();
        front_ = level->GetComponentInChildren<CostomLevelManager>();
        Step(1, kDt); // the window set hides everything
    }

    // These accessors go through ui_, so they work only once SetUp has filled it.
    UI::GameWindow& game() { return ui_->GameWindow(); }
    UI::VictoryWindow& victory() { return ui_->VictoryWindow(); }
    UI::LosingWindow& losing() { return ui_->LosingWindow(); }
    float BannerScale() { return game().currentLevelTextRef().transform().localScale().x; }

    engine::Ref<SceneUI> ui_;
    engine::Ref<Level> level_;
    engine::Ref<CostomLevelManager> front_;
};

// The single frame stepped in SetUp is enough; the test makes no call of its own.
TEST_F(GameWindowsTest, TheWindowSetStartsWithEverythingHidden) {
    EXPECT_FALSE(game().IsShown());
    EXPECT_FALSE(victory().IsShown());
    EXPECT_FALSE(losing().IsShown());
}

TEST_F(GameWindowsTest, LevelTextsNameTheLevelJustWonAndTheOneToPlay) {
    // Set before the windows are shown, as the texts are read right after Enable with no frame
    // between. With level 4 stored the victory text names 4 - 1 = 3, because the stored level is
    // already the next one to play.
    Statistics::SetPlayerLevel(4);
    victory().Enable(true, 0, 0);
    EXPECT_EQ(victory().completedLevelNumberTextRef().text, "LEVEL 3 COMPLETED");
    game().Enable(true, 0, 0);
    EXPECT_EQ(game().currentLevelTextRef().text, "LEVEL 4");
}

// Counted from the show, the scale is 0 until 1 s, grows to 1 by 1.5 s, holds until 5 s and is
// back at 0 by 5.5 s.
TEST_F(GameWindowsTest, TheBannerPopsInAfterASecondAndOutFourSecondsLater) {
    StepSeconds(7, kDt); // the banner of the window set's first hide has run its course
    // Taken from the unscaled clock while StepTo compares scaled time, so the offsets hold only
    // while the two clocks agree.
    const double t0 = world().time().unscaledTime;
    game().Enable(true, 0, 0);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(BannerScale(), 0);
    StepTo(t0, 1.0);
    EXPECT_FLOAT_EQ(BannerScale(), 0);
    StepTo(t0, 1.25);
    EXPECT_GT(BannerScale(), 0.5f);
    StepTo(t0, 1.5);
    EXPECT_FLOAT_EQ(BannerScale(), 1);
    StepTo(t0, 5.0);
    EXPECT_FLOAT_EQ(BannerScale(), 1);
    StepTo(t0, 5.25);
    EXPECT_LT(BannerScale(), 0.5f);
    StepTo(t0, 5.5);
    EXPECT_FLOAT_EQ(BannerScale(), 0);
}

TEST_F(GameWindowsTest, TheBannerWaitsOnRealTime) {
    StepSeconds(7, kDt);
    game().Enable(true, 0, 0);
    world().time().timeScale = 0.5f;
    StepSeconds(1.02, kDt); // a second of real time, half a second of game time
    world().time().timeScale = 1;
    StepSeconds(0.5, kDt);
    // By now 1.52 s of real time have passed but only about 1.01 s of game time. A banner waiting
    // on game time would have barely begun to grow.
    EXPECT_FLOAT_EQ(BannerScale(), 1);
}

TEST_F(GameWindowsTest, EveryShowOrHideEmptiesTheProgressBar) {
    engine::Image& bar = game().progressImageRef();
    // The fill is the share of the way from the second value to the third: (25 - 0) / (100 - 0) =
    // 0.25. The later call starts above zero, (30 - 20) / (40 - 20) = 0.5, where a plain 30 / 40
    // would give 0.75.
    game().UpdateProgressBar(LevelProgress(25, 0, 100));
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);
    game().Enable(false, 0, 0);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0);
    // Filled again, since a bar left at 0 could not show that the next call empties it.
    game().UpdateProgressBar(LevelProgress(30, 20, 40));
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.5f);
    game().Enable(true, 0, 0);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0);
}

TEST_F(GameWindowsTest, ASecondChanceShowsTheLosingWindowAndPauses) {
    int raised = 0;
    UI::LosingWindow::OnFakeLoose.Add([&] { ++raised; });
    game().Enable(true, 0, 0);
    losing().Loose(*front_);
    EXPECT_TRUE(UI::LosingWindow::FakeLost);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(losing().IsShown());
    EXPECT_FALSE(game().IsShown());
    // A second fall while the chance is open changes nothing.
    losing().Enable(false, 0, 0);
    // The window was hidden by hand just before, so a second opening would be seen in IsShown as
    // well as in the count.
    losing().Loose(*front_);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(losing().IsShown());
}

TEST_F(GameWindowsTest, GettingHelpPlaysOnAndTheGateCanFallAgain) {
    int lost = 0;
    level_->OnLevelLosing.Add([&] { ++lost; });
    losing().Loose(*front_);
    losing().OnGetHelp();
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    EXPECT_FALSE(losing().IsShown());
    EXPECT_TRUE(game().IsShown());
    // Longer than the second after which giving up loses the level, so a loss still on its way
    // would be counted.
    StepSeconds(2);
    EXPECT_EQ(lost, 0);
    // Takes effect because getting help ended the first chance; during an open one the call would
    // be ignored.
    losing().Loose(*front_);
    EXPECT_TRUE(UI::LosingWindow::FakeLost);
}

TEST_F(GameWindowsTest, GivingUpLetsTheLevelLoseASecondLater) {
    int lost = 0;
    level_->OnLevelLosing.Add([&] { ++lost; });
    losing().Loose(*front_);
    losing().LooseForRealXD();
    // The chance ends at once, though the level hears of the loss only later.
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    StepSeconds(0.9);
    EXPECT_EQ(lost, 0);
    // The two waits bracket the delay: no loss at 0.9 s, one by 1.1 s.
    StepSeconds(0.2);
    EXPECT_EQ(lost, 1);
    // The manager was forgotten: giving up again outside a second chance does nothing.
    losing().LooseForRealXD();
    // Longer than the delay, so a second loss would have arrived by now.
    StepSeconds(1.5);
    EXPECT_EQ(lost, 1);
}

// No Loose call comes first, so both calls find no open chance and must leave the windows as they
// are.
TEST_F(GameWindowsTest, HelpAndGiveUpOutsideASecondChanceDoNothing) {
    game().Enable(true, 0, 0);
    losing().OnGetHelp();
    losing().LooseForRealXD();
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    EXPECT_TRUE(game().IsShown());
    EXPECT_FALSE(losing().IsShown());
}

} // namespace
