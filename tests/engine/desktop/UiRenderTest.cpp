// The UI canvas in pixels: panel opacity through canvas groups, filled images, text labels,
// styled images (rounded, shaded, shadowed), pressed buttons and pictures drawn from shapes.
#include "tests/engine/desktop/DesktopTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointerRouter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop_test {
namespace {

using engine::desktop::Pixels;

// A black camera background and an overlay canvas scaled from 1080 x 1920 (1 unit = 1/6 px).
class UiRender : public RenderTest {
protected:
    // The base set-up must run first, as the spawns rely on what it prepares. The canvas is kept
    // because Panel() and Box() hang their elements on it.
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
        // The argument is one or more whole JSON objects separated by commas, without a comma at
        // either end, since it is pasted in after the RectTransform. The counter gives each spawn
        // its own source name, while the entity itself is still called "Panel".
        return headless.Spawn("Panel" + std::to_string(spawned_++),
                              R"({ "name": "Panel", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0] }, )" +
                                  components + "] }",
                              parent ? parent : canvas.Get());
    }
    // A centred square element of `size` canvas units with an image of these fields.
    engine::Ref<engine::Entity> Box(const std::string& imageFields, int size = 600,
                                    const std::string& more = "") {
        // Unlike Panel(), this takes bare fields, which are pasted into the Image object without
        // braces around them. `more` holds further components and must begin with a comma, because
        // it follows the closing brace of the image.
        return headless.Spawn("Box" + std::to_string(spawned_++),
                              R"({ "name": "Box", "components": [
            { "type": "RectTransform", "sizeDelta": [)" +
                                  std::to_string(size) + ", " + std::to_string(size) +
                                  R"(] }, { "type": "Image", )" + imageFields + "}" + more + "] }",
                              canvas.Get());
    }
    // The parent of an element for which a test names no other.
    engine::Ref<engine::Entity> canvas;
};

// A 600-unit box is 100 pixels square in the middle of the picture: x 40..140, y 110..210.
constexpr int kBoxLeft = 40, kBoxRight = 139, kBoxBottom = 110, kBoxTop = 209;

// The three alphas multiply. Nested groups of 0.5 and 0.5 over an opaque image give 0.25 * 255 =
// 63.75, which rounds to 64.
struct OpacityCase {
    const char* name;
    float group, inner, image;
    int expected; // grey level of white over black
};

class PanelOpacity : public UiRender, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(PanelOpacity, ShowsInItsPixels) {
    const OpacityCase& c = GetParam();
    // The outer panel has no image, so it adds nothing to the picture itself. Its alpha can show
    // only through the child below.
    auto outer = Panel(R"({ "type": "CanvasGroup", "alpha": )" + std::to_string(c.group) + "}");
    // The text passed here closes the group and opens an image in the same list, so both sit on
    // one element and the inner group must also act on its own entity's image.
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

// PixelAt counts y from the bottom, so this quarter covers x 0..89 and y 160..319. The first
// sample lies in its middle, the second five pixels past its right edge and the third five pixels
// below it.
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

// The fractions are measured from the lower left corner of the picture and must stay below 1, or
// the sample would fall outside it.
struct FillCase {
    const char* name;
    const char* fields;
    std::pair<float, float> filled, empty; // sample points as screen fractions
};

class ImageFill : public UiRender, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, ShowsOnlyTheFilledShare) {
    const FillCase& c = GetParam();
    // The first part ends in a comma, so the fields of a case must be bare JSON and there must be
    // at least one.
    Panel(std::string(R"({ "type": "Image", "color": "#FFFFFF", "imageType": "Filled", )") +
          c.fields + "}");
    Pixels p = Render();
    // For a picture of 180 x 320 pixels, the point {0.25, 0.5} becomes pixel (45, 160).
    auto at = [&](std::pair<float, float> f) {
        return PixelAt(p, static_cast<int>(f.first * kWidth), static_cast<int>(f.second * kHeight));
    };
    EXPECT_TRUE(ColourNear(at(c.filled), {255, 255, 255}));
    EXPECT_TRUE(ColourNear(at(c.empty), {0, 0, 0}));
}

// Each pair of points lies well to either side of the fill's edge. With origin 1 and an amount of
// 0.3 the lit part starts at x = 0.7, so 0.9 is lit and 0.5 is not. A quarter turn clockwise from
// the bottom sweeps the lower left quarter, and the other way round the lower right one, so these
// two cases swap their points.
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

// The anchors put the box at about y 106..211 of 320 pixels. The letters are centred in it, so lit
// pixels elsewhere would mean text that was misplaced or drawn too large.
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
                // The row is turned back into a fraction of the height, to be compared with the
                // same 0.33 and 0.66 as the anchors. Pixels at half brightness or less, such as
                // the soft edges of letters, are not counted on either side.
                float fy = static_cast<float>(y) / kHeight;
                (fy > 0.33f && fy < 0.66f ? inside : outside)++;
            }
    // Capital letters of about 24 px: hundreds of lit pixels, all in the box.
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    // One label counts as one text, however many glyphs it has.
    EXPECT_EQ(renderer->lastStats().ui.texts, 1);
}

// White letters on a white ground can be seen only by their outline, so the dark pixels counted
// here can come from nothing else. The ground is spawned first so that the text is drawn over it.
TEST_F(UiRender, LightTextOnALightGroundKeepsADarkRim) {
    Panel(R"({ "type": "Image", "color": "#FFFFFF" })");
    Panel(R"({ "type": "Text", "text": "HERO", "fontSize": 200, "alignment": "MiddleCenter",
               "color": "#FFFFFF" })");
    Pixels p = Render();
    int rim = 0, white = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = PixelAt(p, x, y);
            // Greys from 128 to 250 belong to the soft edge of the outline and count as neither
            // rim nor white.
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
    // Renders afresh on each call, so it sees the alignment set at that moment, and returns the
    // mean x of the bright pixels. It gives -1 if there are none, which avoids dividing by zero.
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
    // The live component is changed without spawning the label again, so the next render must lay
    // the text out anew and not reuse the earlier placement.
    label->GetComponent<engine::Text>()->alignment = engine::Text::Alignment::MiddleRight;
    double right = inkCentre();
    // A label that drew nothing gives -1, which would pass the "far left" check below, so that is
    // ruled out first. On the right no such guard is needed, as -1 fails there by itself.
    ASSERT_GE(left, 0);
    EXPECT_LT(left, kWidth * 0.15);
    EXPECT_GT(right, kWidth * 0.85);
}

// This board is a canvas of its own and not a child of the overlay canvas. Its size is therefore
// in world units, and the camera's view decides where it lands on the screen. The sample near the
// corner shows that it does not fill the picture as a full-screen panel would.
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

// At 6 units to a pixel, a radius of 150 cuts 25 pixels into each corner. Half a side is 300
// units, so a radius of 900 can round no further than a disc that touches the middle of each side.
TEST_F(UiRender, RoundedCornersLeaveTheCornerClear) {
    struct Case {
        const char* name;
        int radius;
        bool cornerLit;
    } cases[] = {
        {"square", 0, true}, {"rounded", 150, false}, {"past half a side: a disc", 900, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each radius gets a style name of its own, such as "Round150", so one case cannot pick up
        // the style loaded for another.
        headless.assets().LoadText(std::string("Round") + std::to_string(c.radius),
                                   R"({ "type": "ImageStyle", "cornerRadius": )" +
                                       std::to_string(c.radius) + "}");
        auto box = Box(R"("color": "#FFFFFF", "style": "@Round)" + std::to_string(c.radius) + "\"");
        Pixels p = Render();
        // The four constants name the outermost pixels that still belong to the box, so even a
        // small rounding would show at these points.
        for (auto [x, y] : {std::pair{kBoxLeft, kBoxBottom},
                            {kBoxRight, kBoxBottom},
                            {kBoxLeft, kBoxTop},
                            {kBoxRight, kBoxTop}})
            EXPECT_TRUE(
                ColourNear(PixelAt(p, x, y), c.cornerLit ? Rgb{255, 255, 255} : Rgb{0, 0, 0}))
                << x << ", " << y;
        // The middles of the sides stay filled to the edge.
        for (auto [x, y] : {std::pair{kBoxLeft + 1, 160},
                            {kBoxRight - 1, 160},
                            {90, kBoxBottom + 1},
                            {90, kBoxTop - 1}})
            EXPECT_TRUE(ColourNear(PixelAt(p, x, y), {255, 255, 255}, 8)) << x << ", " << y;
        // Two pixels outside the box the picture must be black, so the edge is not smeared
        // outwards.
        EXPECT_TRUE(ColourNear(PixelAt(p, kBoxLeft - 2, 160), {0, 0, 0}));
        // The box must go before the next case, or the lit corners of the square would still show
        // behind the rounded one.
        headless.world().DestroyImmediate(*box);
    }
}

TEST_F(UiRender, ShadowsLieUnderTheImageWhereTheyAreCast) {
    // A hard red shadow 20 pixels down, and under it a soft blue one grown on every side.
    headless.assets().LoadText("Cast", R"({ "type": "ImageStyle", "cornerRadius": 60, "shadows": [
        { "color": "#0000FF", "blur": 60, "spread": 60 },
        { "color": "#FF0000", "offset": [0, -120] } ] })");
    // In pixels, the red shadow is the box moved down by 20, covering y 90..189. The blue one
    // grows by 10 on each side, to y 100..219, and its edge is blurred by another 10.
    Box(R"("color": "#FFFFFF", "style": "@Cast")");
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, 90, 160), {255, 255, 255})) << "the image covers them";
    // Both shadows reach this point, and red wins because it comes later in the list: shadows are
    // drawn in the order they are written.
    EXPECT_TRUE(ColourNear(PixelAt(p, 90, kBoxBottom - 10), {255, 0, 0})) << "below";
    // This is y = 91, just inside the lower edge of the red shadow at 90. It would be missed if
    // the offset were too short or the edge were soft.
    EXPECT_TRUE(ColourNear(PixelAt(p, 90, kBoxBottom - 19), {255, 0, 0}));
    // Above, only the soft one: strong near the edge, fading out, gone past its blur.
    const Rgb near = PixelAt(p, 90, kBoxTop + 3), mid = PixelAt(p, 90, kBoxTop + 10),
              far = PixelAt(p, 90, kBoxTop + 25);
    // Above the box the red shadow cannot show, since it was moved down. A red part here would
    // mean that the offset was ignored or turned upside down.
    EXPECT_EQ(near.r, 0);
    EXPECT_GT(near.b, 200);
    // Ten pixels up is right at the grown edge, where the blur is about half way through its fade,
    // hence the wide range. The last sample, 25 pixels up, lies past growth and blur together,
    // which end at 20.
    EXPECT_GT(mid.b, 40);
    EXPECT_LT(mid.b, 215);
    EXPECT_TRUE(ColourNear(far, {0, 0, 0}, 2));
}

TEST_F(UiRender, ABottomShadeDarkensTowardsTheBottomEdge) {
    headless.assets().LoadText("Shaded",
                               R"({ "type": "ImageStyle", "bottomShade": [0.5, 0.5, 0.5, 1] })");
    Box(R"("color": "#FFFFFF", "style": "@Shaded")");
    Pixels p = Render();
    const int top = PixelAt(p, 90, kBoxTop).g, middle = PixelAt(p, 90, 160).g,
              bottom = PixelAt(p, 90, kBoxBottom).g;
    EXPECT_GT(top, 250);
    // The shade runs evenly from full colour at the top to 0.5 at the bottom, so the middle gets
    // 0.75 * 255 = 191 and the bottom edge 0.5 * 255 = 128.
    EXPECT_NEAR(middle, 191, 6);
    EXPECT_NEAR(bottom, 128, 6);
}

TEST_F(UiRender, AStylesColourIsTintedByTheImagesOwn) {
    // As a button greyed out by its control keeps its style's colour, darkened.
    headless.assets().LoadText("Green", R"({ "type": "ImageStyle", "color": "#00FF00" })");
    // The two colours are multiplied channel by channel: green gives 255 * 0.5 = 128, and the red
    // and blue of the style stay 0 whatever the tint.
    Box(R"("color": [0.5, 0.5, 0.5, 1], "style": "@Green")");
    EXPECT_TRUE(ColourNear(PixelAt(Render(), 90, 160), {0, 128, 0}));
}

TEST_F(UiRender, AHeldButtonShowsPressed) {
    // Pressed to 0.8, the box shrinks from 100 to 80 pixels around its centre and then covers x
    // 50..129. The sample at x = 44 is therefore inside the box at rest and outside it while held.
    Box(R"("color": "#FFFFFF")", 600,
        R"(, { "type": "Button", "pressedScale": 0.8, "pressedTint": [1, 0.5, 0.5, 1] })");
    auto& router = headless.world().System<engine::UiPointerRouter>();
    const engine::Vec2 centre{kWidth / 2, kHeight / 2}; // presses come in screen pixels
    const int nearEdge = kBoxLeft + 4;
    Pixels up = Render();
    // The three pictures are taken in the order up, held, released, with no world step in between,
    // so a press or release must show in the very next render. Both calls use pointer 0; the
    // release has to name the pointer that went down.
    router.PointerDown(0, centre);
    Pixels held = Render();
    router.PointerUp(0, centre);
    Pixels released = Render();
    EXPECT_TRUE(ColourNear(PixelAt(up, nearEdge, 160), {255, 255, 255}));
    EXPECT_TRUE(ColourNear(PixelAt(held, nearEdge, 160), {0, 0, 0})) << "shrunk in from the edge";
    // The tint multiplies the white of the image: 255, 0.5 * 255 and 0.5 * 255 give the pale red.
    EXPECT_TRUE(ColourNear(PixelAt(held, 90, 160), {255, 128, 128}, 6)) << "and tinted";
    EXPECT_TRUE(ColourNear(PixelAt(released, nearEdge, 160), {255, 255, 255}));
    EXPECT_TRUE(ColourNear(PixelAt(released, 90, 160), {255, 255, 255}));
}

TEST_F(UiRender, APictureIsDrawnInItsBox) {
    // A ring of white with a cut-out middle, over a red ground: the hole and the box's corners
    // show the ground, the ring is white, and nothing is drawn past the box.
    headless.assets().LoadText("Donut", R"({ "type": "Picture", "width": 64, "height": 64,
        "shapes": [ { "shape": "Circle", "radius": 0.45 },
                    { "shape": "Circle", "radius": 0.2, "cut": true } ] })");
    Panel(R"({ "type": "Image", "color": "#FF0000" })");
    // A sprite is given by its plain name, while a style reference starts with "@". The box comes
    // after the red panel so that it is drawn on top of it.
    Box(R"("sprite": "Donut")");
    Pixels p = Render();
    EXPECT_TRUE(ColourNear(PixelAt(p, 90, 160), {255, 0, 0})) << "the hole";
    // The radii are shares of the picture's size, so in a box of 100 pixels the disc reaches 45
    // from the centre and the hole 20. A point 33 pixels out lies well inside the ring.
    EXPECT_TRUE(ColourNear(PixelAt(p, 90 + 33, 160), {255, 255, 255}, 8)) << "the ring";
    EXPECT_TRUE(ColourNear(PixelAt(p, 90, 160 - 33), {255, 255, 255}, 8));
    EXPECT_TRUE(ColourNear(PixelAt(p, kBoxLeft + 2, kBoxTop - 2), {255, 0, 0})) << "a corner";
    // Two rows just outside the box, one below and one above, are checked across the full width.
    // ASSERT stops at the first wrong pixel instead of reporting hundreds.
    for (int x = 0; x < kWidth; ++x)
        for (int y : {kBoxBottom - 2, kBoxTop + 2})
            ASSERT_TRUE(ColourNear(PixelAt(p, x, y), {255, 0, 0})) << x << ", " << y;
}

TEST_F(UiRender, EveryShippedPictureInksItsBoxAndNothingBeyond) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // Each file is loaded under its name without the extension, which is the name the sprite field
    // uses below. The folder is listed in no fixed order, which does not matter here because each
    // picture is drawn by itself.
    for (const auto& file : fs::directory_iterator(fs::path(AssetsFolder()) / "ui" / "pictures")) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        names.push_back(file.path().stem().string());
        headless.assets().LoadText(names.back(), text.str());
    }
    // Without this an empty folder would leave the loop below nothing to check, and the test would
    // pass.
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto box = Box(R"("sprite": ")" + name + "\"");
        Pixels p = Render();
        int inside = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb c = PixelAt(p, x, y);
                // Nearly black pixels are taken as background. Very dark parts of a picture are
                // therefore not counted as ink, neither inside the box nor outside it.
                if (c.r + c.g + c.b < 60) continue;
                const bool in = x >= kBoxLeft && x <= kBoxRight && y >= kBoxBottom && y <= kBoxTop;
                (in ? inside : outside)++;
            }
        EXPECT_GT(inside, 100 * 100 / 10) << "a tenth of the box at least";
        EXPECT_EQ(outside, 0);
        // Each picture is removed before the next is drawn, or its ink would be counted for the
        // following ones too.
        headless.world().DestroyImmediate(*box);
    }
}

// The scene brings together a sky with fog, a mesh with a shadow, particles, a filled image, a
// styled image, text and a screen marker, so that the count covers the drawing paths of them all
// in one frame.
TEST_F(UiRender, DrawingAFrameAllocatesNothingOnceWarm) {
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
    headless.assets().LoadText("Raised", R"({ "type": "ImageStyle", "cornerRadius": 40,
        "bottomShade": [0.8, 0.8, 0.8, 1], "shadows": [ { "offset": [0, -20], "blur": 30 } ] })");
    Box(R"("color": "#00FF00", "style": "@Raised")", 300);
    auto label = Panel(R"({ "type": "Text", "text": "Wave 1", "fontSize": 120 })");
    renderer->SetMarkerSource([](std::vector<engine::desktop::ScreenMarker>& out) {
        out.push_back({{100, 0, 10}, {1, 1, 0, 1}});
    });
    // The first frames may allocate while buffers grow and caches fill. Counting starts only after
    // these five.
    for (int i = 0; i < 5; ++i) {
        Step();
        Render();
    }
    auto* text = label->GetComponent<engine::Text>();
    size_t allocations = 0;
    for (int i = 0; i < 10; ++i) {
        // A changing number, as a counter on the HUD shows (short texts stay in place).
        text->text[5] = static_cast<char>('0' + i);
        // The world's step stays outside the counter, which is created after it, so only the
        // drawing is measured. RenderNow() is called directly because Render() also hands back a
        // picture, and that is not part of drawing a frame.
        Step();
        testing_support::CountAllocations counter;
        renderer->RenderNow();
        allocations += counter.countOnThisThread();
    }
    EXPECT_EQ(allocations, 0u);
    // These checks prove that the last frame really drew the particles, the shadow, the sky and
    // the marker. A frame that skipped them could allocate nothing and still say little.
    EXPECT_GT(renderer->lastStats().scene.particles, 0);
    EXPECT_EQ(renderer->lastStats().scene.shadows, 1);
    EXPECT_TRUE(renderer->lastStats().scene.sky);
    EXPECT_EQ(renderer->lastStats().ui.markers, 1);
}

} // namespace
} // namespace desktop_test
