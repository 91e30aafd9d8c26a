/*
 * Checks the list of items the pointer router builds for drawing: which graphics are in it, in
 * what order, and with what opacity, corners and tint. The tests spawn canvases from JSON, change
 * something, then build the list again through Order or ItemOf and compare. Group state is worked
 * out both from an element upwards and by the list on its way down, and the two must agree. The
 * later fixture sends presses through the same router and looks for their effect in the items, so
 * input and drawing share one state.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPointerRouter.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;
using ui_test::Find;
using ui_test::Get;

namespace {

// Both lookups rebuild the list when called, so a test sees changes made since the last build
// without running a frame.
class DrawListTest : public HeadlessTest {
protected:
    UiPointerRouter& router() { return world().System<UiPointerRouter>(); }
    // Names are copied out of the items, so a result stays valid when the entities are destroyed
    // or the list is built again.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const UiDrawItem& item : router().BuildDrawList())
            names.push_back(item.graphic->entity().name());
        return names;
    }
    // Returns the first item whose entity has this name, or null if it is not drawn, so names
    // should be unique within a test. The pointer leads into the list the router keeps: fetch it
    // again after a change instead of holding on to it across builds.
    const UiDrawItem* ItemOf(const std::string& name) {
        for (const UiDrawItem& item : router().BuildDrawList())
            if (item.graphic->entity().name() == name) return &item;
        return nullptr;
    }
};

// Opacity multiplies down, flags must all be on, and a group that ignores its parents starts over.
constexpr const char* kGroups =
    R"({ "name": "Outer", "components": [ { "type": "CanvasGroup", "alpha": 0.5 } ],
  "children": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Panel", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                                       { "type": "CanvasGroup", "alpha": 0.5, "interactable": false } ],
      "children": [
        { "name": "Plain", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "Faded", "components": [ { "type": "RectTransform" }, { "type": "Text" },
                                           { "type": "CanvasGroup", "alpha": 0.4, "blocksRaycasts": false } ],
          "children": [ { "name": "DeepInFaded", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
        { "name": "Own", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                                         { "type": "CanvasGroup", "alpha": 0.9, "ignoreParentGroups": true } ],
          "children": [ { "name": "UnderOwn", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                                                             { "type": "CanvasGroup", "alpha": 0.5 } ] } ] },
        { "name": "SwitchedOff", "components": [ { "type": "RectTransform" }, { "type": "Image" },
                                                 { "type": "CanvasGroup", "enabled": false, "alpha": 0 } ] } ] } ] } ] })";

// Alphas are multiplied from the top: Outer 0.5 x Panel 0.5 = 0.25, and Faded 0.25 x 0.4 = 0.1.
// Outer counts although it lies above the canvas. Own ignores its parents and starts again at 0.9,
// so UnderOwn has 0.9 x 0.5 = 0.45 and is interactable despite Panel.
TEST_F(DrawListTest, GroupStatesMultiplyDownTheTree) {
    Entity& root = *headless.Spawn("Groups", kGroups);
    struct Case {
        const char* entity;
        float alpha;
        bool interactable, blocks;
    } cases[] = {
        {"Panel", 0.25f, false, true},       {"Plain", 0.25f, false, true},
        {"Faded", 0.1f, false, false},       {"DeepInFaded", 0.1f, false, false},
        {"Own", 0.9f, true, true},           {"UnderOwn", 0.45f, true, true},
        {"SwitchedOff", 0.25f, false, true}, // a disabled group counts for nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        // Effective finds the state from the element alone, without a draw list, so it has to take
        // in each enabled group above it until one ignores its parents.
        GroupState s = CanvasGroup::Effective(*Find(root, c.entity));
        EXPECT_NEAR(s.alpha, c.alpha, 1e-6f);
        EXPECT_EQ(s.interactable, c.interactable);
        EXPECT_EQ(s.blocksRaycasts, c.blocks);
        // The draw list works the same out walking down.
        const UiDrawItem* item = ItemOf(c.entity);
        // Each entity in the table has an image or a text; without a graphic it would have no item
        // here.
        ASSERT_TRUE(item);
        EXPECT_NEAR(item->group.alpha, c.alpha, 1e-6f);
        EXPECT_EQ(item->group.interactable, c.interactable);
        EXPECT_EQ(item->group.blocksRaycasts, c.blocks);
    }
    // A change shows at once.
    Get<CanvasGroup>(root, "Panel").SetAlpha(1);
    // Panel no longer dims anything, which leaves Outer 0.5 x Faded 0.4 = 0.2. A state cached from
    // the checks above would still give 0.1.
    EXPECT_NEAR(CanvasGroup::Effective(*Find(root, "DeepInFaded")).alpha, 0.2f, 1e-6f);
    EXPECT_NEAR(ItemOf("DeepInFaded")->group.alpha, 0.2f, 1e-6f);
}

// Both ways in, the setter and authored JSON, must clamp. A factor above 1 would let a group
// brighten what its parents have faded.
TEST_F(DrawListTest, OpacityIsKeptBetweenZeroAndOne) {
    Entity& e = world().CreateEntity("G");
    auto& g = e.AddComponent<CanvasGroup>();
    struct Case {
        float set, expected;
    } cases[] = {{0.3f, 0.3f}, {-1, 0}, {7, 1}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        g.SetAlpha(c.set);
        EXPECT_FLOAT_EQ(g.alpha(), c.expected) << c.set;
    }
    Ref<Entity> authored = headless.Spawn(
        "Loud", R"({ "name": "Loud", "components": [ { "type": "CanvasGroup", "alpha": 3 } ] })");
    EXPECT_FLOAT_EQ(authored->GetComponent<CanvasGroup>()->alpha(), 1);
}

// Sorting applies to root canvases; inside one, a parent is drawn before its children and siblings
// go in authored order, so later items cover earlier ones.
TEST_F(DrawListTest, HierarchyOrderIsDrawOrderAndCanvasesGoBySortOrder) {
    // Builds a root canvas around the given children, which are pasted in as JSON text and so must
    // be a valid comma-separated list of entities.
    auto spawnCanvas = [&](const char* name, int sortOrder, const char* children) {
        std::string json = std::string(R"({ "name": ")") + name +
                           R"(", "components": [ { "type": "Canvas", "sortOrder": )" +
                           std::to_string(sortOrder) + " } ], \"children\": [" + children + "] }";
        return headless.Spawn(name, json);
    };
    // Spawned first but expected last: its sort order of 5 has to outweigh the spawning order.
    spawnCanvas(
        "Top", 5,
        R"({ "name": "T1", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] })");
    // Order -1 puts this canvas at the back. The inactive entity, the disabled image and the child
    // of the disabled nested canvas must all be missing from the result, while N1 stays in its
    // parent's sequence in spite of the nested order of 100.
    spawnCanvas("Back", -1, R"(
        { "name": "B1", "components": [ { "type": "RectTransform" }, { "type": "Image" } ],
          "children": [ { "name": "B1a", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] },
                        { "name": "B1b", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
        { "name": "B2", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "B3Hidden", "active": false, "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "B4Off", "components": [ { "type": "RectTransform" }, { "type": "Image", "enabled": false } ] },
        { "name": "Nested", "components": [ { "type": "Canvas", "sortOrder": 100 }, { "type": "RectTransform" } ],
          "children": [ { "name": "N1", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
        { "name": "NestedOff", "components": [ { "type": "Canvas", "enabled": false }, { "type": "RectTransform" } ],
          "children": [ { "name": "N2", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] })");
    // Kept so that it can be switched off and on below; it ties with MidB at 0 and comes first
    // because it was enabled first.
    Ref<Entity> mid = spawnCanvas(
        "MidA", 0,
        R"({ "name": "MA", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] })");
    spawnCanvas(
        "MidB", 0,
        R"({ "name": "MB", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] })");

    // A nested canvas draws with its parent, whatever its own sort order; ties keep enabling order.
    EXPECT_THAT(Order(), testing::ElementsAre("B1", "B1a", "B1b", "B2", "N1", "MA", "MB", "T1"));

    // Switching off and on again moves the canvas behind others of equal order. Code that toggles
    // canvases sharing a sort order therefore changes which one is on top.
    mid->SetActive(false);
    mid->SetActive(true); // enabled again: now after MidB
    EXPECT_THAT(Order(), testing::ElementsAre("B1", "B1a", "B1b", "B2", "N1", "MB", "MA", "T1"));
}

TEST_F(DrawListTest, ItemsCarryTheirCornersOnScreen) {
    Ref<Entity> ui = headless.Spawn(
        "Corners", R"({ "name": "C", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Box", "components": [ { "type": "RectTransform", "anchoredPosition": [10, 20], "sizeDelta": [100, 40] },
                                         { "type": "Image", "color": [1, 0, 0, 0.5], "sprite": "button.png" } ] } ] })");
    const UiDrawItem* item = ItemOf("Box");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->canvas, ui->GetComponent<Canvas>());
    // The corners run lower left, upper left, upper right, lower right. The centre is (540 + 10,
    // 960 + 20) = (550, 980), and half of 100 x 40 to each side gives x 500..600 and y 960..1000.
    const Vec3 expected[4] = {{500, 960, 0}, {500, 1000, 0}, {600, 1000, 0}, {600, 960, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(item->corners[i].x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(item->corners[i].y, expected[i].y, 1e-3f) << i;
    }
    // Items refer to graphics through their base type, so the image's own fields need a cast,
    // which gives null for a text.
    auto* image = dynamic_cast<Image*>(item->graphic);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->sprite, "button.png");
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
}

TEST_F(DrawListTest, DisabledCanvasesAndDestroyedElementsDropOut) {
    Ref<Entity> ui = headless.Spawn(
        "Drop", R"({ "name": "C", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "A", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
        { "name": "B", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] })");
    EXPECT_THAT(Order(), testing::ElementsAre("A", "B"));
    // Destroy is followed by a step before the list is checked, while DestroyImmediate at the end
    // is checked straight away.
    world().Destroy(*Find(*ui, "A"));
    Step();
    EXPECT_THAT(Order(), testing::ElementsAre("B"));
    // Disabling the canvas removes its elements from the list without destroying them; enabling it
    // brings back B but not the destroyed A.
    ui->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Order().empty());
    ui->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_THAT(Order(), testing::ElementsAre("B"));
    world().DestroyImmediate(*ui);
    // The canvas itself is gone now, so the router must have let go of it before this build walks
    // its canvases.
    EXPECT_TRUE(Order().empty());
}

// A 400 x 200 button in the middle of a 1080 x 1920 screen (x 340..740, y 860..1060) that shows
// a press at half size and half brightness, with a label inside and a plain image beside it.
constexpr const char* kPressable =
    R"({ "name": "C", "components": [ { "type": "Canvas" } ], "children": [
  { "name": "Button", "components": [ { "type": "RectTransform", "sizeDelta": [400, 200] },
        { "type": "Image" }, { "type": "Button", "pressedScale": 0.5, "pressedTint": [0.5, 0.5, 0.5, 1] } ],
    "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [100, 100] }, { "type": "Text" } ] } ] },
  { "name": "Beside", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 400], "sizeDelta": [100, 100] },
                                      { "type": "Image" } ] } ] })";

// Each test starts with a fresh button that nobody has touched. The press is sent through the
// router, and the look is read from the draw items because the button's own rectangle stays the
// same.
class PressedLook : public DrawListTest {
protected:
    void SetUp() override { ui = headless.Spawn("Pressable", kPressable); }
    // Corners 0 and 2 are opposite each other, lower left and upper right, which is enough for an
    // upright rectangle.
    Rect Bounds(const std::string& name) {
        const UiDrawItem* item = ItemOf(name);
        EXPECT_TRUE(item) << name;
        // A fatal assertion cannot be used in a function that returns a value, so a missing item
        // is recorded above and an empty rectangle returned instead of reading through null.
        if (!item) return {};
        return {item->corners[0].x, item->corners[0].y, item->corners[2].x - item->corners[0].x,
                item->corners[2].y - item->corners[0].y};
    }
    Ref<Entity> ui;
    const Vec2 centre{540, 960};
};

TEST_F(PressedLook, AHeldButtonShrinksAboutItsCentreAndTintsWhatIsOnIt) {
    router().PointerDown(0, centre);
    // Half of 400 x 200 about (540, 960) is 200 x 100, starting at (540 - 100, 960 - 50).
    ui_test::ExpectRectNear(Bounds("Button"), {440, 910, 200, 100});
    // The label sat 100 to the right of the centre: it moves in halfway and halves too.
    ui_test::ExpectRectNear(Bounds("Label"), {565, 935, 50, 50});
    // The plain image is the button's sibling, not its child, so neither the scale nor the tint
    // may reach it.
    ui_test::ExpectRectNear(Bounds("Beside"), {490, 1310, 100, 100});
    // The tint travels in the item beside the graphic, so a press leaves the authored colours
    // alone and a release has nothing to restore.
    EXPECT_FLOAT_EQ(ItemOf("Button")->tint.r, 0.5f);
    EXPECT_FLOAT_EQ(ItemOf("Label")->tint.g, 0.5f);
    EXPECT_FLOAT_EQ(ItemOf("Beside")->tint.r, 1);
    // Held while the finger wanders off; back to its size once let go, wherever.
    router().PointerMove(0, {100, 100});
    ui_test::ExpectRectNear(Bounds("Button"), {440, 910, 200, 100});
    router().PointerUp(0, {100, 100});
    ui_test::ExpectRectNear(Bounds("Button"), {340, 860, 400, 200});
    EXPECT_FLOAT_EQ(ItemOf("Label")->tint.r, 1);
    // Presses are still tested against the whole button, not the shrunken picture.
    router().PointerDown(0, {350, 870});
    // The point (350, 870) is 10 pixels inside the full button but outside the shrunken one at x
    // 440..640 and y 910..1010. The press must still hold once the button has shrunk away from
    // under it.
    EXPECT_TRUE(Get<Button>(*ui, "Button").IsPressed());
}

// Whether a button counts as pressed depends on which pointer pressed it, on its interactable flag
// and on having stayed active since.
TEST_F(PressedLook, OnlyALiveInteractablePressShows) {
    Button& button = Get<Button>(*ui, "Button");
    router().PointerDown(1, {100, 100}); // a press elsewhere
    EXPECT_FALSE(button.IsPressed());
    router().PointerDown(0, centre);
    // Presses are kept by pointer id: letting go of 1 must not end the press of 0.
    router().PointerUp(1, {100, 100}); // another finger let go: this one still holds
    EXPECT_TRUE(button.IsPressed());
    // The flag acts in the middle of a press: both IsPressed and the drawn size fall back although
    // pointer 0 is still down.
    button.interactable = false;
    EXPECT_FALSE(button.IsPressed());
    ui_test::ExpectRectNear(Bounds("Button"), {340, 860, 400, 200});
    button.interactable = true;
    // Hidden while held, it comes back unpressed even though its press was never let go.
    Find(*ui, "Button")->SetActive(false);
    // Pointer 0 has not been released at this point, so a button that only looked for an open
    // press would come back shrunken.
    Find(*ui, "Button")->SetActive(true);
    EXPECT_FALSE(button.IsPressed());
    ui_test::ExpectRectNear(Bounds("Button"), {340, 860, 400, 200});
}

} // namespace
