// The UI canvas in pixels: panel opacity through canvas groups, filled images, text labels.
#include "tests/engine/desktop/AllocationCounter.h"
#include "tests/engine/desktop/DesktopTestSupport.h"

#include "engine/core/Entity.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace desktop_test {
namespace {

using engine::desktop::Pixels;

// A black camera background and an overlay canvas scaled from 1080 x 1920 (1 unit = 1/6 px).
class UiRender : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Spawn(R"({ "name": "Cam", "tag": "MainCamera",
                   "components": [ { "type": "Camera", "backgroundColor": "#000000" } ] })");
        canvas = Spawn(R"({ "name": "Canvas", "components": [
            { "type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } ] })");
    }
    // A full-screen child element of the canvas with these components.
    engine::Ref<engine::Entity> Panel(const std::string& components,
                                      engine::Entity* parent = nullptr) {
        return headless.Spawn("Panel" + std::to_string(spawned_++),
                              R"({ "name": "Panel", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0] }, )" +
                                  components + "] }",
                              parent ? parent : canvas.Get());
    }
    engine::Ref<engine::Entity> canvas;
};

struct OpacityCase {
    const char* name;
    float group, inner, image;
    int expected; // grey level of white over black
};

class PanelOpacity : public UiRender, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(PanelOpacity, ShowsInItsPixels) {
    const OpacityCase& c = GetParam();
    auto outer = Panel(R"({ "type": "CanvasGroup", "alpha": )" + std::to_string(c.group) + "}");
    Panel(R"({ "type": "CanvasGroup", "alpha": )" + std::to_string(c.inner) +
              R"( }, { "type": "Image", "color": [1, 1, 1, )" + std::to_string(c.image) + "] }",
          outer.Get());
    Pixels p = Render();
    int v = c.expected;
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {v, v, v}, 2));
}

INSTANTIATE_TEST_SUITE_P(Groups, PanelOpacity,
                         ::testing::Values(OpacityCase{"Opaque", 1, 1, 1, 255},
                                           OpacityCase{"Half", 0.5f, 1, 1, 128},
                                           OpacityCase{"Quarter", 0.25f, 1, 1, 64},
                                           OpacityCase{"Hidden", 0, 1, 1, 0},
                                           OpacityCase{"NestedGroupsMultiply", 0.5f, 0.5f, 1, 64},
                                           OpacityCase{"ImageAlphaToo", 1, 0.5f, 0.5f, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, ATintedPanelCoversOnlyItsRectangle) {
    // 540 x 960 units in the top-left quarter: 90 x 160 pixels.
    headless.Spawn("Corner", R"({ "name": "Corner", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "sizeDelta": [540, 960] },
        { "type": "Image", "color": "#00FF00" } ] })",
                   canvas.Get());
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, 45, kHeight - 80), {0, 255, 0}));
    EXPECT_TRUE(ColourNear(PixelAt(p, 95, kHeight - 80), {0, 0, 0}));
    EXPECT_TRUE(ColourNear(PixelAt(p, 45, kHeight - 165), {0, 0, 0}));
}

struct FillCase {
    const char* name;
    const char* fields;
    std::pair<float, float> filled, empty; // sample points as screen fractions
};

class ImageFill : public UiRender, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, ShowsOnlyTheFilledShare) {
    const FillCase& c = GetParam();
    Panel(std::string(R"({ "type": "Image", "color": "#FFFFFF", "imageType": "Filled", )") +
          c.fields + "}");
    Pixels p = Render();
    auto at = [&](std::pair<float, float> f) {
        return PixelAt(p, static_cast<int>(f.first * kWidth), static_cast<int>(f.second * kHeight));
    };
    EXPECT_TRUE(ColourNear(at(c.filled), {255, 255, 255}));
    EXPECT_TRUE(ColourNear(at(c.empty), {0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ImageFill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft",
                 R"("fillMethod": "Horizontal", "fillAmount": 0.5)",
                 {0.25f, 0.5f},
                 {0.75f, 0.5f}},
        FillCase{"HorizontalFromRight",
                 R"("fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.3)",
                 {0.9f, 0.5f},
                 {0.5f, 0.5f}},
        FillCase{"VerticalFromBottom",
                 R"("fillMethod": "Vertical", "fillAmount": 0.25)",
                 {0.5f, 0.1f},
                 {0.5f, 0.4f}},
        FillCase{"Radial360QuarterFromBottomClockwise",
                 R"("fillMethod": "Radial360", "fillAmount": 0.25)",
                 {0.3f, 0.3f},
                 {0.7f, 0.3f}},
        FillCase{"Radial360AntiClockwise",
                 R"("fillMethod": "Radial360", "fillAmount": 0.25, "fillClockwise": false)",
                 {0.7f, 0.3f},
                 {0.3f, 0.3f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, ALabelDrawsItsTextInsideItsRectangleOnly) {
    // A white label centred in a box that covers the middle third of the screen's height.
    headless.Spawn("Label", R"({ "name": "Label", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0.33], "anchorMax": [1, 0.66], "sizeDelta": [0, 0] },
        { "type": "Text", "text": "HERO", "fontSize": 200, "alignment": "MiddleCenter",
          "color": "#FFFFFF" } ] })",
                   canvas.Get());
    Pixels p = Render();
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (PixelAt(p, x, y).g > 128) {
                float fy = static_cast<float>(y) / kHeight;
                (fy > 0.33f && fy < 0.66f ? inside : outside)++;
            }
    // Capital letters of about 24 px: hundreds of lit pixels, all in the box.
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(renderer->lastStats().ui.texts, 1);
}

TEST_F(UiRender, LightTextOnALightGroundKeepsADarkRim) {
    Panel(R"({ "type": "Image", "color": "#FFFFFF" })");
    Panel(R"({ "type": "Text", "text": "HERO", "fontSize": 200, "alignment": "MiddleCenter",
               "color": "#FFFFFF" })");
    Pixels p = Render();
    int rim = 0, white = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = PixelAt(p, x, y);
            if (c.r < 128) ++rim;
            if (c.r > 250) ++white;
        }
    // Letters of about 24 px: their outlines run to well over a hundred darkened pixels, and
    // their insides and the ground stay white.
    EXPECT_GT(rim, 100);
    EXPECT_GT(white, kWidth * kHeight / 2);
}

TEST_F(UiRender, TextAlignmentMovesTheInk) {
    auto label = headless.Spawn("Left", R"({ "name": "Left", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Text", "text": "I", "fontSize": 200, "alignment": "MiddleLeft",
          "color": "#FFFFFF" } ] })",
                                canvas.Get());
    auto inkCentre = [&] {
        Pixels p = Render();
        double sum = 0;
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (PixelAt(p, x, y).r > 128) {
                    sum += x;
                    ++n;
                }
        return n ? sum / n : -1.0;
    };
    double left = inkCentre();
    label->GetComponent<engine::Text>()->alignment = engine::Text::Alignment::MiddleRight;
    double right = inkCentre();
    ASSERT_GE(left, 0);
    EXPECT_LT(left, kWidth * 0.15);
    EXPECT_GT(right, kWidth * 0.85);
}

TEST_F(UiRender, AWorldSpaceCanvasIsSeenThroughTheCamera) {
    // A 2 x 2 world-unit panel 10 units in front of the camera fills the middle of the view.
    Spawn(R"({ "name": "Board", "position": [0, 0, 10], "components": [
        { "type": "Canvas", "renderMode": "WorldSpace" },
        { "type": "RectTransform", "sizeDelta": [2, 2] },
        { "type": "Image", "color": "#FF00FF" } ] })");
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, kWidth / 2, kHeight / 2), {255, 0, 255}));
    EXPECT_TRUE(ColourNear(PixelAt(p, 5, 5), {0, 0, 0}));
}

TEST_F(UiRender, DrawingAFrameAllocatesNothingOnceWarm) {
    if (!AllocationCounter::counting()) GTEST_SKIP() << "allocations are not counted here";
    headless.assets().LoadTexts({
        {"Grey", R"({ "type": "Material", "color": [0.5, 0.5, 0.5], "rim": 1 })"},
        {"Look", R"({ "type": "EnvironmentSettings", "skyTop": "#3060FF", "fogMax": 0.5,
                      "fogEnd": 40, "shadowColor": "#00000060" })"},
    });
    Spawn(R"({ "name": "Light", "rotation": [50, 0, 0], "components": [ { "type": "Light" } ] })");
    Spawn(R"({ "name": "Environment", "components": [
        { "type": "Environment", "settings": "@Look" } ] })");
    Spawn(R"({ "name": "Box", "position": [0, 0, 10], "components": [
        { "type": "MeshRenderer", "mesh": "capsule", "material": "@Grey", "shadowRadius": 0.6 } ] })");
    Spawn(R"({ "name": "Poof", "position": [0, 0, 10], "components": [
        { "type": "ParticleSystem", "loop": true, "rate": 50, "burst": 30, "lifetime": 2 } ] })");
    Panel(
        R"({ "type": "Image", "color": "#FF000080", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.7 })");
    auto label = Panel(R"({ "type": "Text", "text": "Wave 1", "fontSize": 120 })");
    renderer->SetMarkerSource([](std::vector<engine::desktop::ScreenMarker>& out) {
        out.push_back({{100, 0, 10}, {1, 1, 0, 1}});
    });
    for (int i = 0; i < 5; ++i) {
        Step();
        Render();
    }
    auto* text = label->GetComponent<engine::Text>();
    size_t allocations = 0;
    for (int i = 0; i < 10; ++i) {
        // A changing number, as a counter on the HUD shows (short texts stay in place).
        text->text[5] = static_cast<char>('0' + i);
        Step();
        AllocationCounter counter;
        renderer->RenderNow();
        allocations += counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(renderer->lastStats().scene.particles, 0);
    EXPECT_EQ(renderer->lastStats().scene.shadows, 1);
    EXPECT_TRUE(renderer->lastStats().scene.sky);
    EXPECT_EQ(renderer->lastStats().ui.markers, 1);
}

} // namespace
} // namespace desktop_test
