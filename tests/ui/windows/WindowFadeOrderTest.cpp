// A window told to hide and then to show (or the other way) before the first fade has run its
// course ends in the state it was told last. The game does exactly this at start-up: the window
// set hides every window before the first frame and the first level shows the game window a
// moment later.
#include "tests/flow/GameFixture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/SceneUI.h"
#include "ui/windows/CanvasGroupBased.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <ostream>
#include <string>

namespace fade_order_test {

class FadingWindow : public UI::CanvasGroupBased {};

} // namespace fade_order_test

HG_COMPONENT(fade_order_test::FadingWindow) {
    t.Base<UI::CanvasGroupBased>();
}

namespace {

using fade_order_test::FadingWindow;

constexpr float kDt = 1.0f / 64;

class GameStartTest : public flow_test::GameTest {};

TEST_F(GameStartTest, TheGameWindowIsFullyShownOnceTheFirstLevelHasStarted) {
    BootGame(true);
    StepSeconds(2, kDt);
    SceneUI* ui = world().FindObjectOfType<SceneUI>();
    ASSERT_NE(ui, nullptr);
    const engine::CanvasGroup& game = ui->GameWindow().canvasGroupRef();
    EXPECT_TRUE(ui->GameWindow().IsShown());
    EXPECT_FLOAT_EQ(game.alpha(), 1);
    EXPECT_TRUE(game.interactable);
    EXPECT_TRUE(game.blocksRaycasts);
    EXPECT_FLOAT_EQ(ui->VictoryWindow().canvasGroupRef().alpha(), 0);
    EXPECT_FLOAT_EQ(ui->LosingWindow().canvasGroupRef().alpha(), 0);
}

struct Flip {
    const char* name;
    bool first;       // shown by the first call
    float firstFade;  // its duration
    float gap;        // seconds before the second call
    float secondFade; // the second call shows the opposite state, with this duration
};

void PrintTo(const Flip& f, std::ostream* os) {
    *os << f.name;
}

class WindowFlipTest : public flow_test::GameTest, public testing::WithParamInterface<Flip> {
protected:
    WindowFlipTest() { engine::RegisterType<FadingWindow>(); }
    FadingWindow& Make() {
        auto root = headless.Spawn("Flip", R"({ "name": "Window", "id": "w",
            "components": [ { "type": "CanvasGroup" },
                { "type": "FadingWindow", "canvasGroup": "#w", "noThanks": "#no",
                  "saveProgress": "#save" } ],
            "children": [ { "name": "NoThanks", "id": "no" }, { "name": "Save", "id": "save" } ] })");
        return *root->GetComponent<FadingWindow>();
    }
};

TEST_P(WindowFlipTest, TheLastCallDecidesTheOpacity) {
    const Flip& f = GetParam();
    FadingWindow& w = Make();
    w.Enable(!f.first, 0, 0); // start from the opposite state, settled
    w.Enable(f.first, 0, f.firstFade);
    StepSeconds(f.gap, kDt);
    w.Enable(!f.first, 0, f.secondFade);
    StepSeconds(2.5, kDt); // every fade and pop of both calls is over
    const float expected = f.first ? 0.0f : 1.0f;
    EXPECT_EQ(w.IsShown(), !f.first);
    EXPECT_FLOAT_EQ(w.canvasGroupRef().alpha(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowFlipTest,
    testing::Values(
        // The start-up order: the hide's fade-out would begin after the show had finished.
        Flip{"HideThenShowDuringThePopOut", false, 0.25f, 0.02f, 0.25f},
        Flip{"HideThenImmediateShow", false, 0.25f, 0.1f, 0},
        Flip{"HideThenShowWhileFadingOut", false, 0.5f, 0.4f, 0.25f},
        // A long fade-in still running when the hide's fade-out starts.
        Flip{"LongShowThenHide", true, 1.5f, 0.1f, 0.25f},
        Flip{"ShowThenImmediateHide", true, 0.5f, 0.1f, 0},
        Flip{"ShowThenHideDuringThePopIn", true, 0.25f, 0.3f, 0.25f}),
    [](const testing::TestParamInfo<Flip>& info) { return std::string(info.param.name); });

} // namespace
