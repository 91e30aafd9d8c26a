/*
 * Checks how anchors, pivots, offsets and canvas scales turn into rectangles. It starts with the
 * two pure functions, the placing of a child in its parent and the fitting of a reference
 * resolution, then spawns whole canvases and compares elements in screen pixels, with the origin
 * at the lower left. Screen::Set changes the size shared by the canvases, and a layout pass, from
 * a draw list build or a frame, carries it to the elements. Property and transform changes are
 * expected to show without such a pass. World-space canvases are the exception that screen layout
 * must leave alone.
 */
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointerRouter.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;
using ui_test::ExpectRectNear;
using ui_test::Find;
using ui_test::Get;

namespace {

// One row of the placing table. Rows are filled by position, so the order of the fields matters.
struct LayoutCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits only.
    const char* label;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Position and size in the parent's coordinates, with x and y at the lower-left corner.
    Rect expected;
};

class RectLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayout, PlacesTheChildInsideItsParent) {
    const LayoutCase& c = GetParam();
    // A 1080 x 1920 rectangle centred on the origin, as a canvas sees itself: its edges are at
    // -540 and 540, -960 and 960.
    const Rect parent{-540, -960, 1080, 1920};
    ExpectRectNear(RectTransform::Layout(parent, c.anchorMin, c.anchorMax, c.pivot,
                                         c.anchoredPosition, c.sizeDelta),
                   c.expected);
}

// The size is the anchor span plus sizeDelta, and the pivot point lies at the same fraction of the
// anchor span, moved by anchoredPosition. TopBar: both y anchors are at 960, the offset brings the
// top edge to 955, and the height of 100 puts the bottom at 855. RightColumnHalfHeight: the
// anchors span -480..480, the right edge is at 540 - 10 = 530 and the left at 450. The two inset
// rows differ in pivot alone, which decides whether the 20 units are taken from both sides or from
// the right.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    testing::Values(
        LayoutCase{"Centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 100},
                   {-50, -50, 100, 100}},
        LayoutCase{"CentredPivotAtCorner",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {0, 0},
                   {100, 100},
                   {0, 0, 100, 100}},
        LayoutCase{
            "Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-540, -960, 1080, 1920}},
        LayoutCase{"StretchedInset",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-20, -40},
                   {-530, -940, 1060, 1880}},
        LayoutCase{"StretchedInsetPivotLow",
                   {0, 0},
                   {1, 1},
                   {0, 0},
                   {0, 0},
                   {-20, -40},
                   {-540, -960, 1060, 1880}},
        LayoutCase{
            "TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {216, 216}, {324, 744, 216, 216}},
        LayoutCase{
            "BottomLeftMoved", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {-530, -940, 50, 60}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 100}, {-540, 855, 1080, 100}},
        LayoutCase{"RightColumnHalfHeight",
                   {1, 0.25f},
                   {1, 0.75f},
                   {1, 0.5f},
                   {-10, 0},
                   {80, 0},
                   {450, -480, 80, 960}}),
    [](const auto& info) { return std::string(info.param.label); });

// Width and height each give a ratio to the reference, and match blends them as powers: for 2160 x
// 1920 the ratios are 2 and 1, so a match of 0.5 gives the square root of 2, where a plain average
// would give 1.5. A screen without width falls back to 1, since a scale of 0 would make later
// divisions by it fail.
TEST(CanvasScale, FitsTheReferenceResolutionByWidthHeightOrBetween) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1080, 1920}, 0, 1},
        {{1080, 1920}, 1, 1},
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 0.7f, 0.5f},
        {{720, 1280}, 0.5f, 2.0f / 3},
        {{2160, 1920}, 0, 2},
        {{2160, 1920}, 1, 1},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
        {{1080, 2400}, 0, 1},
        {{1080, 2400}, 1, 1.25f},
        {{1080, 2400}, 3, 1.25f}, // match is kept within 0..1
        {{0, 1920}, 0, 1},
        {{1080, 1920}, -1, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Canvas::ScaleToFit(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

// Match 1 makes the scale depend on height alone. Plain has no RectTransform, which puts a gap
// between UnderPlain and the canvas for layout to bridge.
constexpr const char* kScreenUi =
    R"({ "name": "Canvas", "components": [ { "type": "Canvas", "matchWidthOrHeight": 1 } ],
  "children": [
    { "name": "Full", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ] },
    { "name": "Corner", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                          "sizeDelta": [216, 216] } ] },
    { "name": "Offset", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                          "anchoredPosition": [100, 50], "sizeDelta": [200, 100] } ],
      "children": [
        { "name": "Inner", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                             "sizeDelta": [-20, -20] } ] } ] },
    { "name": "Plain", "children": [
        { "name": "UnderPlain", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
                                                  "pivot": [0.5, 0], "sizeDelta": [0, 300] } ] } ] } ] })";

class CanvasLayoutTest : public HeadlessTest {
protected:
    Entity& SpawnUi() { return *headless.Spawn("ScreenUi", kScreenUi); }
    // Building the draw list also lays out the canvases for the current screen size; the list
    // itself is not needed here.
    void Relayout() { world().System<UiPointerRouter>().BuildDrawList(); }
};

// Expand takes the smaller of the two ratios, so the canvas can be larger than the reference but
// not smaller. For 1000 x 600 they are 0.926 and 0.3125, and the height decides.
TEST_F(CanvasLayoutTest, ExpandKeepsTheWholeReferenceOnAnyScreenShape) {
    Entity& ui = *headless.Spawn("ExpandUi", R"({ "name": "Canvas", "components": [
        { "type": "Canvas", "screenMatchMode": "Expand" } ] })");
    struct Case {
        int w, h;
        float scale;
    } cases[] = {
        {1080, 1920, 1}, {1080, 2400, 1}, {1536, 2048, 2048.0f / 1920}, {1000, 600, 0.3125f}};
    for (const auto& c : cases) {
        Screen::Set(c.w, c.h);
        const float s = ui.GetComponent<Canvas>()->scale();
        EXPECT_NEAR(s, c.scale, 1e-5f) << c.w << "x" << c.h;
        // Dividing pixels by the scale gives the canvas size in its own units; the small allowance
        // is for rounding.
        EXPECT_GE(c.w / s, 1080 - 1e-2f);
        EXPECT_GE(c.h / s, 1920 - 1e-2f);
    }
    // The screen size is shared state that outlasts this canvas, so the default is put back.
    Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(CanvasLayoutTest, ElementsLandOnScreenPixelsForEveryScreenSize) {
    struct Case {
        int w, h;
        float scale; // height matched
    } cases[] = {{1080, 1920, 1},
                 {720, 1280, 2.0f / 3},
                 {1440, 2560, 4.0f / 3},
                 {1080, 2400, 1.25f},
                 {1920, 1080, 0.5625f}};
    // One tree goes through all sizes, so anything left over from the previous layout would show
    // up in the next case.
    Entity& ui = SpawnUi();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::Set(c.w, c.h);
        // The new screen size has to be laid out before the rectangles are read.
        Relayout();
        const float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        EXPECT_NEAR(Get<Canvas>(ui, "Canvas").scale(), s, 1e-5f);
        ExpectRectNear(Get<RectTransform>(ui, "Full").screenRect(), {0, 0, W, H}, 1e-2f);
        ExpectRectNear(Get<RectTransform>(ui, "Corner").screenRect(),
                       {W - 216 * s, H - 216 * s, 216 * s, 216 * s}, 1e-2f);
        ExpectRectNear(Get<RectTransform>(ui, "Offset").screenRect(),
                       {100 * s, 50 * s, 200 * s, 100 * s}, 1e-2f);
        // Stretched over Offset with a sizeDelta of -20, it loses 10 units on each side: 100 + 10,
        // 50 + 10, 200 - 20 and 100 - 20, all times the scale.
        ExpectRectNear(Get<RectTransform>(ui, "Inner").screenRect(),
                       {110 * s, 60 * s, 180 * s, 80 * s}, 1e-2f);
        // A plain entity passes its parent's rectangle on.
        ExpectRectNear(Get<RectTransform>(ui, "UnderPlain").screenRect(), {0, 0, W, 300 * s},
                       1e-2f);
        // World positions of screen-space elements are the pixels of their pivots.
        Vec3 pivot = Find(ui, "Offset")->transform().position();
        // Offset has its pivot at the lower-left corner, so its position equals the origin of its
        // rectangle.
        EXPECT_NEAR(pivot.x, 100 * s, 1e-2f);
        EXPECT_NEAR(pivot.y, 50 * s, 1e-2f);
    }
}

TEST_F(CanvasLayoutTest, TransformScaleShrinksAnElementAndItsChildrenAboutThePivot) {
    Entity& ui = SpawnUi();
    Entity& offset = *Find(ui, "Offset");
    offset.transform().SetLocalScale({0.5f, 0.5f, 1});
    // Pivot at the lower-left corner (100, 50): the box shrinks towards it.
    ExpectRectNear(Get<RectTransform>(ui, "Offset").screenRect(), {100, 50, 100, 50});
    // Inner's distance from the pivot halves along with its size: 100 + 10 x 0.5 = 105 and 50 + 10
    // x 0.5 = 55.
    ExpectRectNear(Get<RectTransform>(ui, "Inner").screenRect(), {105, 55, 90, 40});
    offset.transform().SetLocalScale({0, 0, 0});
    Rect gone = Get<RectTransform>(ui, "Inner").screenRect();
    // A scale of zero must give an empty rectangle and not NaN, as pop-in animations start from
    // it.
    EXPECT_FLOAT_EQ(gone.width, 0);
    EXPECT_FLOAT_EQ(gone.height, 0);
}

TEST_F(CanvasLayoutTest, AMovedTransformBecomesTheNewAnchoredPosition) {
    Entity& ui = SpawnUi();
    auto& corner = Get<RectTransform>(ui, "Corner");
    EXPECT_EQ(corner.anchoredPosition(), Vec2(0, 0));
    // A tween moves the element in world space (screen pixels).
    corner.transform().SetPosition({1000, 1800, 0});
    // The anchor and pivot are both at the top right, (1080, 1920), so moving to (1000, 1800) is
    // an offset of (-80, -120) at scale 1.
    EXPECT_NEAR(corner.anchoredPosition().x, -80, 1e-3f);
    EXPECT_NEAR(corner.anchoredPosition().y, -120, 1e-3f);
    // Layout must now work from the new offset; had the move not been stored there, this pass
    // would put the element back in its corner.
    Relayout();
    ExpectRectNear(corner.screenRect(), {784, 1584, 216, 216});
    // After a resize it keeps its offset from the top-right anchor (scaled with the canvas).
    Screen::Set(540, 960);
    Relayout();
    // The scale is now 0.5, so the offset of 80 and 120 units becomes 40 and 60 pixels, and the
    // size of 216 becomes 108.
    ExpectRectNear(corner.screenRect(), {540 - 40 - 108, 960 - 60 - 108, 108, 108});
}

// Nothing draws a headless world, so its frames list nothing; a resize is still laid out by the
// next frame, as the window's would be.
constexpr const char* kDrawnCorner =
    R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ],
  "children": [ { "name": "Corner", "components": [ { "type": "RectTransform",
      "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [216, 216] },
      { "type": "Image" } ] } ] })";

TEST_F(CanvasLayoutTest, FramesListNothingButFollowAResize) {
    Entity& ui = *headless.Spawn("Drawn", kDrawnCorner);
    auto& router = world().System<UiPointerRouter>();
    // The image could be drawn, but ordinary frames do not build the list, so it stays empty.
    Step(3);
    EXPECT_TRUE(router.drawList().empty());
    Screen::Set(540, 960);
    Step();
    // No build is asked for here: the frame itself notices the new size. At scale 0.5 the corner
    // is 108 wide and starts at 540 - 108 and 960 - 108.
    ExpectRectNear(Get<RectTransform>(ui, "Corner").screenRect(), {432, 852, 108, 108});
    // Laying out the resize went through a list build, which leaves its one item behind.
    EXPECT_THAT(router.drawList(), testing::SizeIs(1));
    Step(3);
    EXPECT_THAT(router.BuildDrawList(), testing::SizeIs(1));
}

// No layout pass is called in this test, so each setter has to update the rectangle itself. The
// stored offset stays fixed while anchors, pivot and size change, which means the element moves on
// screen.
TEST_F(CanvasLayoutTest, SettersKeepTheAnchoredPositionAndPlaceAtOnce) {
    Entity& ui = SpawnUi();
    auto& rt = Get<RectTransform>(ui, "Offset");
    rt.SetAnchoredPosition({300, 400});
    ExpectRectNear(rt.screenRect(), {300, 400, 200, 100});
    // Between these two calls the minimum anchor lies beyond the maximum, and the offset must
    // survive that state.
    rt.SetAnchorMin({1, 1});
    rt.SetAnchorMax({1, 1});
    EXPECT_EQ(rt.anchoredPosition(), Vec2(300, 400));
    // The same offset of (300, 400) now counts from the top-right corner: 1080 + 300 and 1920 +
    // 400.
    ExpectRectNear(rt.screenRect(), {1380, 2320, 200, 100});
    rt.SetPivot({1, 1});
    // The pivot point stays at (1380, 2320) but is now the upper-right corner, so the box lies 200
    // to the left and 100 down.
    ExpectRectNear(rt.screenRect(), {1180, 2220, 200, 100});
    rt.SetSizeDelta({40, 60});
    ExpectRectNear(rt.screenRect(), {1340, 2260, 40, 60});
    // Children follow their parent's new size and pivot at once.
    ExpectRectNear(Get<RectTransform>(ui, "Inner").screenRect(), {1350, 2270, 20, 40});
}

TEST_F(CanvasLayoutTest, AWorldSpaceCanvasStaysWhereItsTransformPutsIt) {
    Ref<Entity> bar = headless.Spawn(
        "HealthBar", R"({ "name": "Bar", "position": [0, 2, 5], "scale": [0.01, 0.01, 0.01],
        "components": [ { "type": "Canvas", "renderMode": "WorldSpace" },
                        { "type": "RectTransform", "sizeDelta": [100, 10] } ],
        "children": [ { "name": "Fill", "components": [ { "type": "RectTransform", "anchorMin": [0, 0],
                        "anchorMax": [0.5, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0] } ] } ] })");
    // A pass that treated this canvas like a screen one would overwrite its position, so the
    // checks come after it.
    Relayout();
    EXPECT_EQ(bar->transform().position(), Vec3(0, 2, 5));
    EXPECT_FALSE(bar->GetComponent<Canvas>()->drivesLayout());
    Vec3 corners[4];
    Get<RectTransform>(*bar, "Fill").GetWorldCorners(corners);
    // At scale 0.01 the 100 x 10 bar is 1 x 0.1 world units around (0, 2, 5). The fill takes the
    // left half, from x -0.5 to 0, with y 0.05 to either side of 2.
    EXPECT_NEAR(corners[0].x, -0.5f, 1e-5f);
    EXPECT_NEAR(corners[0].y, 1.95f, 1e-5f);
    EXPECT_NEAR(corners[2].x, 0.0f, 1e-5f);
    EXPECT_NEAR(corners[2].y, 2.05f, 1e-5f);
    EXPECT_NEAR(corners[2].z, 5.0f, 1e-5f);
}

TEST_F(CanvasLayoutTest, AConstantPixelCanvasKeepsItsFactor) {
    Ref<Entity> ui = headless.Spawn("FixedUi", R"({ "name": "Fixed",
        "components": [ { "type": "Canvas", "scaleMode": "ConstantPixelSize", "scaleFactor": 2 } ],
        "children": [ { "name": "Box", "components": [ { "type": "RectTransform", "sizeDelta": [50, 50] } ] } ] })");
    Screen::Set(800, 600);
    Relayout();
    // The factor of 2 holds whatever the screen size: 50 units make 100 pixels, centred on (400,
    // 300).
    ExpectRectNear(Get<RectTransform>(*ui, "Box").screenRect(), {350, 250, 100, 100});
    // The canvas measures itself in its own units, 800 / 2 by 600 / 2, with the origin in the
    // middle.
    ExpectRectNear(ui->GetComponent<Canvas>()->rect(), {-200, -150, 400, 300});
}

} // namespace
