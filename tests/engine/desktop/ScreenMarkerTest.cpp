// Off-screen markers keep their size on the UI: they follow the HUD canvas's scale.
#include "tests/engine/desktop/DesktopTestSupport.h"

#include "engine/desktop/ScreenMarker.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPointerRouter.h"

#include <algorithm>

namespace desktop_test {
namespace {

using engine::desktop::MarkerScale;
using engine::desktop::Pixels;
using engine::desktop::ScreenMarker;

// Screens of other sizes for the scale rule; the window's size comes back afterwards.
class MarkerScaleTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override { engine::Screen::Set(kWidth, kHeight); }
    void AddCanvas(const std::string& canvasFields, const char* parent = nullptr) {
        std::string name = "Canvas" + std::to_string(count_++);
        auto e = headless.Spawn(name, R"({ "name": ")" + name +
                                          R"(", "components": [ { "type": "Canvas", )" +
                                          canvasFields + " } ] }");
        if (parent) e->SetParent(last_.Get());
        last_ = e;
    }
    float Scale(engine::Vec2 screen) {
        engine::Screen::Set(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return MarkerScale(world().System<engine::UiPointerRouter>().canvases(), screen);
    }
    int count_ = 0;
    engine::Ref<engine::Entity> last_;
};

TEST_F(MarkerScaleTest, WithoutACanvasTheDefaultReferenceIsFittedByWidth) {
    struct Case {
        engine::Vec2 screen;
        float scale;
    } cases[] = {{{1080, 1920}, 1}, {{540, 960}, 0.5f}, {{2160, 3840}, 2}, {{540, 1920}, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Scale(c.screen), c.scale, 1e-5f) << c.screen.x << " x " << c.screen.y;
}

TEST_F(MarkerScaleTest, TheHudCanvasSetsTheScale) {
    // Matching height: a short wide window shrinks the markers with the HUD.
    AddCanvas(R"("matchWidthOrHeight": 1)");
    EXPECT_NEAR(Scale({1080, 960}), 0.5f, 1e-5f);
    EXPECT_NEAR(Scale({1080, 1920}), 1.0f, 1e-5f);
}

TEST_F(MarkerScaleTest, TheCanvasDrawnFirstCountsAndOthersAreLeftOut) {
    AddCanvas(R"("sortOrder": 10, "scaleMode": "ConstantPixelSize", "scaleFactor": 3)");
    AddCanvas(R"("sortOrder": 2, "scaleMode": "ConstantPixelSize", "scaleFactor": 2)");
    // Neither a world-space canvas, nor a canvas inside another, nor a switched-off one lays out
    // the screen, whatever their sort order.
    AddCanvas(
        R"("sortOrder": -5, "renderMode": "WorldSpace", "scaleMode": "ConstantPixelSize", "scaleFactor": 7)");
    AddCanvas(R"("sortOrder": 0, "scaleMode": "ConstantPixelSize", "scaleFactor": 5)");
    AddCanvas(R"("sortOrder": -9, "scaleMode": "ConstantPixelSize", "scaleFactor": 9)", "nested");
    AddCanvas(
        R"("sortOrder": -8, "enabled": false, "scaleMode": "ConstantPixelSize", "scaleFactor": 8)");
    EXPECT_NEAR(Scale({1080, 1920}), 5.0f, 1e-5f);
}

// The drawn arrow: a canvas that doubles its scale doubles the arrow and its distance from the
// edge.
class MarkerRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Spawn(R"({ "name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
                   "components": [ { "type": "Camera", "backgroundColor": "#000000" } ] })");
        renderer->SetMarkerSource([](std::vector<ScreenMarker>& out) {
            out.push_back({{100, 0, 0}, {1, 1, 0, 1}}); // far to the right
        });
    }
    struct Arrow {
        int pixels = 0;
        int left = kWidth; // its leftmost column
    };
    Arrow Measure(float canvasScale) {
        auto hud = Spawn(R"({ "name": "Hud", "components": [ { "type": "Canvas",
            "scaleMode": "ConstantPixelSize", "scaleFactor": )" +
                         std::to_string(canvasScale) + " } ] }");
        Pixels p = Render();
        world().Destroy(*hud);
        Step();
        Arrow a;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Rgb c = PixelAt(p, x, y);
                if (c.r > 200 && c.g > 200 && c.b < 80) {
                    ++a.pixels;
                    a.left = std::min(a.left, x);
                }
            }
        return a;
    }
};

TEST_F(MarkerRender, TheArrowGrowsAndMovesInWithTheCanvasScale) {
    Arrow small = Measure(0.25f);
    Arrow large = Measure(0.5f);
    ASSERT_GT(small.pixels, 10);
    EXPECT_EQ(renderer->lastStats().ui.markers, 1);
    // Four times the area; the arrow's flat back (a crisp column, unlike its tip) twice as far
    // from the edge: inset 96 plus 0.4 of the length 64, in canvas units.
    EXPECT_NEAR(static_cast<float>(large.pixels) / small.pixels, 4.0f, 0.6f);
    EXPECT_NEAR(kWidth - small.left, (96 + 0.4f * 64) * 0.25f, 1.5f);
    EXPECT_NEAR(kWidth - large.left, (96 + 0.4f * 64) * 0.5f, 1.5f);
}

} // namespace
} // namespace desktop_test
