// The developer panel and the advertisement card, built with ImGui on no window at all.
#include "engine/desktop/AdCardView.h"
#include "engine/desktop/DevPanelView.h"
#include "engine/sdk/DemoAdConnector.h"

#include <gmock/gmock.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace desktop_test {
namespace {

using engine::desktop::AdCardView;
using engine::desktop::DevPanelModel;
using engine::desktop::DevPanelView;

// Keeps counts for loads and closes only and ignores the other reports, so the card test can check
// how often a close was reported.
class NoReports : public engine::sdk::AdReportSink {
public:
    void InterstitialLoaded() override { ++loads; }
    void InterstitialShowFeedback(bool, const std::string&) override {}
    void InterstitialClosed() override { ++closes; }
    void FailedToShow(const std::string&) override {}
    void RewardedLoaded(bool) override {}
    void RewardedShowFeedback(bool, const std::string&) override {}
    void RewardedReward() override {}
    void RewardedClicked() override {}
    void RewardedClosed(bool) override {}
    int loads = 0, closes = 0;
};

// An ImGui context of its own with a 540 x 960 display and no backend.
class Views : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // With no ini file, ImGui neither loads nor saves window positions, so one run cannot
        // disturb the next.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(540, 960);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Asking for the pixels builds the font atlas. No backend is there to do it, and NewFrame
        // needs a built atlas; the pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(); }
    // One frame with the mouse at `mouse`, its button as given; `build` adds the windows.
    template <class F>
    void Frame(F&& build, ImVec2 mouse = ImVec2(-1, -1), bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60.0f;
        // The mouse state has to be set before NewFrame, which works out hovering and clicks from
        // it. The default (-1, -1) lies off the display and so hovers nothing.
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        build();
        ImGui::Render();
    }
    // ImGui keeps a window's record after the window stops being drawn, so finding it is not
    // enough: Active says it was begun in this frame. A window never drawn gives null and counts
    // as not shown.
    static bool Shown(const char* name) {
        ImGuiWindow* w = ImGui::FindWindowByName(name);
        return w && w->Active;
    }
};

TEST_F(Views, ThePanelShowsWhenOpenAndTheCounterWhenSwitchedOn) {
    DevPanelModel model;
    model.levels = {"Level_01", "Level_02"};
    // Both start true, so the first two checks can pass only if the build function ran and set
    // them to false.
    bool developer = true, counter = true;
    auto build = [&] {
        DevPanelView::Draw(model);
        developer = Shown("Developer");
        counter = Shown("##framerate");
    };
    Frame(build);
    EXPECT_FALSE(developer);
    EXPECT_FALSE(counter);
    model.open = true;
    model.showFrameRate = true;
    Frame(build);
    EXPECT_TRUE(developer);
    EXPECT_TRUE(counter);
}

TEST_F(Views, TheCounterSaysFramesPerSecondAndWhereTheFrameWent) {
    // The last digits test the rounding: 59.94 becomes 59.9 with one decimal, 8.126 becomes 8.13
    // with two, and 2.5 is padded to 2.50.
    engine::FrameRateFigures f{59.94, 16.68, 1.25, 2.5, 0.75, 8.126};
    EXPECT_THAT(DevPanelView::CounterLines(f),
                testing::ElementsAre("59.9 fps  16.68 ms", "update      1.25 ms",
                                     "physics     2.50 ms", "navigation  0.75 ms",
                                     "render      8.13 ms"));
}

#if HEROGATE_HAS_DEMO_ADS // the demo connector is compiled in
TEST_F(Views, TheAdCardShowsWhileUpAndItsCloseButtonClosesIt) {
    engine::sdk::DemoAdConnector demo({0.0f, 30.0f});
    NoReports reports;
    auto actions = demo.Connect(reports);
    demo.Tick(0.1f);
    bool up = true;
    auto build = [&] { up = AdCardView::Draw(demo); };
    Frame(build);
    EXPECT_FALSE(up);

    actions.interstitialShow("Restart");
    demo.Tick(0.1f);
    ASSERT_TRUE(demo.card().showing);
    Frame(build);
    EXPECT_TRUE(up);
    // Click the middle of the close control: hover, press, release.
    const ImVec2 close(270, 960 * 0.6f + 8);
    // One frame per mouse state, because ImGui sees a press or release as a change from the frame
    // before. The point is (270, 584).
    Frame(build, close);
    Frame(build, close, true);
    Frame(build, close, false);
    demo.Tick(0.1f);
    EXPECT_FALSE(demo.card().showing);
    // Exactly one: hover, press and release together make a single close.
    EXPECT_EQ(reports.closes, 1);
    // Draws once more, since `up` still holds the answer from the frame of the release.
    Frame(build);
    EXPECT_FALSE(up);
}
#endif

} // namespace
} // namespace desktop_test
