/*
 * Checks how sliders, images, texts and canvases hold their values, whether these come from
 * setters, from authored JSON or from the pointer. Sliders built in code test the arithmetic of
 * ranges and notifications; a spawned bar then shows the same value passing into the fill and
 * handle rectangles, and pointer positions passing back through the router into the value. The
 * pixel figures assume the 1080 x 1920 screen the tests start with. The last test feeds in faulty
 * JSON and expects a LoadError that tells the file, the path inside it and the problem.
 */
#include "engine/core/Errors.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointerRouter.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;
using testing_support::HeadlessTest;
using ui_test::Find;
using ui_test::Get;

namespace {

// A 400 x 40 bar in the middle of the screen (x 340..740, y 940..980) with a fill and a handle.
constexpr const char* kBar =
    R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
  { "name": "Bar", "components": [ { "type": "RectTransform", "sizeDelta": [400, 40] }, { "type": "Image" },
      { "type": "Slider", "minValue": 0, "maxValue": 10, "value": 25, "fillRect": "#fill", "handleRect": "#handle" } ],
    "children": [
      { "name": "FillArea", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
        "children": [ { "name": "Fill", "id": "fill", "components": [ { "type": "RectTransform", "sizeDelta": [0, 0] },
                                                                   { "type": "Image", "color": "#FF0000" } ] } ] },
      { "name": "HandleArea", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
        "children": [ { "name": "Handle", "id": "handle", "components": [ { "type": "RectTransform", "sizeDelta": [20, 0] },
                                                                       { "type": "Image" } ] } ] } ] } ] })";

// Sliders made here have no fill, handle or canvas, so the range tests depend on nothing but the
// slider's own arithmetic.
class ControlsTest : public HeadlessTest {
protected:
    // The range is set before the test adds a listener or sets a value, because changing a bound
    // can itself move the value and send a notification.
    Slider& MakeSlider(float min, float max, bool whole) {
        Entity& e = world().CreateEntity("Slider");
        Slider& s = e.AddComponent<Slider>();
        s.SetMinValue(min);
        s.SetMaxValue(max);
        s.SetWholeNumbers(whole);
        return s;
    }
};

// The normalized value is (value - min) / (max - min): 12.5 in 10..20 gives 2.5 / 10 = 0.25. With
// the reversed range 10..0 the same sum gives (2 - 10) / (0 - 10) = 0.8, and 30 stops at 10, the
// end where it is 0. An empty range such as 5..5 has to give 0 instead of dividing by zero, and
// NaN has to land on the minimum, as it would slip through plain comparisons.
TEST_F(ControlsTest, SliderKeepsItsValueInsideTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected, normalized;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, -3, 0, 0},
        {0, 1, false, 4, 1, 1},
        {0, 100, false, 150, 100, 1},
        {10, 20, false, 12.5f, 12.5f, 0.25f},
        {10, 20, false, 0, 10, 0},
        {0, 10, true, 3.4f, 3, 0.3f},
        {0, 10, true, 3.6f, 4, 0.4f},
        {0, 10, true, 11, 10, 1},
        {-5, 5, false, 0, 0, 0.5f},
        {5, 5, false, 9, 5, 0},
        {0, 1, false, NAN, 0, 0},
        {10, 0, false, 30, 10, 0},
        {10, 0, false, 2, 2, 0.8f}, // a reversed range still clamps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "[" << c.min << ", " << c.max << "] whole=" << c.whole << " set " << c.set);
        // A new slider for each case, so that no value or bound left by the case before can
        // influence the clamping.
        Slider& s = MakeSlider(c.min, c.max, c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
        EXPECT_NEAR(s.normalizedValue(), c.normalized, 1e-6f);
        world().DestroyImmediate(s.entity());
    }
}

// Listeners hear the value after clamping and rounding, and only when it differs from the one held
// before. Moving a bound counts as a change if it pushes the value along.
TEST_F(ControlsTest, SliderTellsOfChangesOnly) {
    Slider& s = MakeSlider(0, 10, false);
    std::vector<float> heard;
    s.onValueChanged.Add([&](float v) { heard.push_back(v); });
    s.SetValue(4);
    s.SetValue(4);  // no change
    s.SetValue(40); // clamped to 10
    s.SetValue(12); // still 10
    // The value becomes 2 silently, so the listener goes straight from 10 to the 5 of the next
    // call, which is half of 0..10.
    s.SetValueWithoutNotify(2);
    s.SetNormalizedValue(0.5f);
    s.SetMaxValue(3); // 5 no longer fits
    s.SetMaxValue(8); // stays 3: the clamp is not undone
    s.SetMinValue(4); // pushed up to 4
    // Nine calls give five notifications: the repeated 4, the 12 that clamps to the 10 already
    // held, the silent set and the widened maximum add nothing.
    EXPECT_THAT(heard, testing::ElementsAre(4, 10, 5, 3, 4));
    EXPECT_FLOAT_EQ(s.value(), 4);
}

// The slider shows its value by moving anchors, not sizes: the fill spans the anchors from 0 to
// the normalized value, and the handle has both x anchors on it. Both sit in areas stretched over
// the bar, so an anchor of 0.25 means a quarter of the bar's width.
TEST_F(ControlsTest, AuthoredSliderValuesAreBroughtInRangeAndShownByFillAndHandle) {
    Ref<Entity> ui = headless.Spawn("Bar", kBar);
    Slider& s = Get<Slider>(*ui, "Bar");
    EXPECT_FLOAT_EQ(s.value(), 10); // 25 was authored
    auto& fill = Get<RectTransform>(*ui, "Fill");
    auto& handle = Get<RectTransform>(*ui, "Handle");
    EXPECT_EQ(fill.anchorMax(), Vec2(1, 1));
    // 2.5 of 10 is 0.25, or 100 of the bar's 400 pixels: the fill covers x 340..440, and the 20
    // wide handle is centred on 440, starting at 430.
    s.SetValue(2.5f);
    EXPECT_EQ(fill.anchorMin(), Vec2(0, 0));
    EXPECT_EQ(fill.anchorMax(), Vec2(0.25f, 1));
    ui_test::ExpectRectNear(fill.screenRect(), {340, 940, 100, 40});
    EXPECT_EQ(handle.anchorMin(), Vec2(0.25f, 0));
    EXPECT_EQ(handle.anchorMax(), Vec2(0.25f, 1));
    ui_test::ExpectRectNear(handle.screenRect(), {430, 940, 20, 40});

    // Filling from the right, or through a filled image.
    s.direction = Slider::Direction::RightToLeft;
    // Half full from the right, the fill keeps its right anchor at 1 and pulls the left one in to
    // 1 - 0.5.
    s.SetValue(5);
    EXPECT_EQ(fill.anchorMin(), Vec2(0.5f, 0));
    EXPECT_EQ(fill.anchorMax(), Vec2(1, 1));
    auto& image = Get<Image>(*ui, "Fill");
    image.imageType = Image::Type::Filled;
    // With a Filled image the value goes into fillAmount, and the anchors return to the full area.
    // Were they narrowed as well, the bar would be cut down twice.
    s.SetValue(7.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.75f);
    EXPECT_EQ(fill.anchorMin(), Vec2(0, 0));
    EXPECT_EQ(fill.anchorMax(), Vec2(1, 1));
}

TEST_F(ControlsTest, PressingAndDraggingOnASliderSetsItFromThePointer) {
    Ref<Entity> ui = headless.Spawn("Bar", kBar);
    Slider& s = Get<Slider>(*ui, "Bar");
    auto& router = world().System<UiPointerRouter>();
    std::vector<float> heard;
    s.onValueChanged.Add([&](float v) { heard.push_back(v); });
    // The x position across the bar becomes the value: (440 - 340) / 400 = 0.25, so 2.5 in 0..10;
    // 640 gives 0.75 and 7.5. The 10 pixel change in y on the way has no effect.
    EXPECT_TRUE(router.PointerDown(0, {440, 960}));
    EXPECT_FLOAT_EQ(s.value(), 2.5f);
    router.PointerMove(0, {640, 970});
    EXPECT_FLOAT_EQ(s.value(), 7.5f);
    router.PointerMove(0, {2000, 0}); // past the end: clamped
    EXPECT_FLOAT_EQ(s.value(), 10);
    // The release is still taken by the slider although the pointer is far off the bar, since the
    // press began there.
    EXPECT_TRUE(router.PointerUp(0, {2000, 0}));
    router.PointerMove(0, {340, 960}); // released: moves no longer count
    EXPECT_FLOAT_EQ(s.value(), 10);
    EXPECT_THAT(heard, testing::ElementsAre(2.5f, 7.5f, 10));

    s.interactable = false;
    // A slider that is not interactable keeps its value but does not let the press through, so
    // PointerDown still returns true.
    EXPECT_TRUE(router.PointerDown(0, {440, 960})); // still takes the press
    EXPECT_FLOAT_EQ(s.value(), 10);
    router.PointerUp(0, {440, 960});
}

TEST_F(ControlsTest, ImageFillAmountIsKeptBetweenZeroAndOne) {
    auto& image = world().CreateEntity("Bar").AddComponent<Image>();
    // A new image starts completely filled.
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    struct Case {
        float set, expected;
    } cases[] = {{0.4f, 0.4f}, {-0.1f, 0}, {1.5f, 1}, {0, 0}, {1, 1}};
    for (const auto& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << c.set;
    }
    // Authored amounts must go through the same clamp as the setter; 2.5 would otherwise reach the
    // drawing code.
    Ref<Entity> authored = headless.Spawn("Over", R"({ "name": "Over", "components": [
        { "type": "Image", "fillAmount": 2.5, "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 1 } ] })");
    EXPECT_FLOAT_EQ(authored->GetComponent<Image>()->fillAmount(), 1);
}

// Every authored value here is read back from its component, and the canvas scale and banner
// rectangle show that the values also take part in layout.
TEST_F(ControlsTest, ImagesTextsAndCanvasesLoadTheirAuthoredFields) {
    Ref<Entity> ui = headless.Spawn("Hud", R"({ "name": "Hud",
      "components": [ { "type": "Canvas", "renderMode": "ScreenSpaceCamera", "sortOrder": 4, "planeDistance": 10,
                        "scaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5 } ],
      "children": [
        { "name": "Banner", "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                              "anchoredPosition": [0, -40], "sizeDelta": [0, 120] },
                                            { "type": "Text", "text": "LEVEL 1", "fontSize": 64, "alignment": "MiddleCenter",
                                              "color": [1, 1, 0, 1], "raycastTarget": false, "font": "DejaVuSans-Bold.ttf" } ] },
        { "name": "Progress", "components": [ { "type": "RectTransform" },
                                              { "type": "Image", "sprite": "bar.png", "imageType": "Filled", "fillMethod": "Radial90",
                                                "fillOrigin": 2, "fillClockwise": false, "preserveAspect": true, "fillAmount": 0.3 } ] } ] })");
    auto& canvas = *ui->GetComponent<Canvas>();
    EXPECT_EQ(canvas.renderMode, Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.sortOrder, 4);
    EXPECT_FLOAT_EQ(canvas.planeDistance, 10);
    EXPECT_EQ(canvas.referenceResolution, Vec2(720, 1280));
    // 1080 / 720 and 1920 / 1280 are both 1.5, so the result does not depend on the match of 0.5.
    EXPECT_FLOAT_EQ(canvas.scale(), 1.5f);
    auto& text = Get<Text>(*ui, "Banner");
    EXPECT_EQ(text.text, "LEVEL 1");
    EXPECT_EQ(text.fontSize, 64);
    EXPECT_EQ(text.alignment, Text::Alignment::MiddleCenter);
    EXPECT_EQ(text.color, (Color{1, 1, 0, 1}));
    EXPECT_FALSE(text.raycastTarget);
    EXPECT_EQ(text.font, "DejaVuSans-Bold.ttf");
    EXPECT_EQ(text.canvas(), &canvas);
    // Lengths are scaled by 1.5: the offset of 40 becomes 60 and the height of 120 becomes 180.
    // The pivot is on the top edge, so the banner hangs 60 below the top of the screen and starts
    // at y 1680.
    ui_test::ExpectRectNear(Get<RectTransform>(*ui, "Banner").screenRect(),
                            {0, 1920 - 60 - 180, 1080, 180});
    auto& image = Get<Image>(*ui, "Progress");
    EXPECT_EQ(image.sprite, "bar.png");
    EXPECT_EQ(image.imageType, Image::Type::Filled);
    EXPECT_EQ(image.fillMethod, Image::FillMethod::Radial90);
    EXPECT_EQ(image.fillOrigin, 2);
    EXPECT_FALSE(image.fillClockwise);
    EXPECT_TRUE(image.preserveAspect);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.3f);
}

// Wrong enum names, wrong types, short arrays, dangling ids and unknown fields must each be
// refused with a path to the spot. An unknown field is reported at its component, the others at
// the field or list entry itself.
TEST_F(ControlsTest, BrokenUiFieldsAreLoadErrorsNamingFileAndPlace) {
    struct Case {
        const char* json;
        const char* path;
        const char* says;
    } cases[] = {
        {R"({ "name": "X", "components": [ { "type": "Text", "alignment": "Centre" } ] })",
         "/components/0/alignment", "Centre"},
        {R"({ "name": "X", "components": [ { "type": "Image", "fillAmount": "full" } ] })",
         "/components/0/fillAmount", "expected a number"},
        {R"({ "name": "X", "components": [ { "type": "RectTransform", "pivot": [0.5] } ] })",
         "/components/0/pivot", ""},
        {R"({ "name": "X", "components": [ { "type": "Slider", "fillRect": "#nowhere" } ] })",
         "/components/0/fillRect", "no entity or component with id \"nowhere\""},
        {R"({ "name": "X", "components": [ { "type": "Button", "onClick": [ { "target": "#x" } ] } ] })",
         "/components/0/onClick/0", "expected { \"target\""},
        {R"({ "name": "X", "components": [ { "type": "CanvasGroup", "opacity": 1 } ] })",
         "/components/0", "unknown field \"opacity\""},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A separate name for each case keeps the assets apart and lets the check below prove that
        // the error names the right file.
        std::string name = "BrokenUi" + std::to_string(i++);
        try {
            // Loading alone must find the fault, even a reference to an id that does not exist;
            // nothing is spawned.
            headless.assets().LoadText(name, c.json);
            // Reached only when the load did not throw. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded " << c.json;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), name + ".json");
            EXPECT_THAT(e.jsonPath(), HasSubstr(c.path)) << e.what();
            EXPECT_THAT(e.problem(), HasSubstr(c.says)) << e.what();
        }
    }
}

} // namespace
