/*
 * Checks how presses travel through the UI router: which element a screen point hits, whether the
 * UI keeps the press from the game, and when a button click follows. The tests start from one
 * shared screen and then change something on it, such as a group flag or a scale, or spawn another
 * canvas beside it. They send a press and a release under the same pointer id and read the outcome
 * from the router's answers and from a counter that the scene text binds to button clicks. Points
 * are in pixels, with y growing upwards.
 */
#include "engine/core/Errors.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPointerRouter.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;
using ui_test::Find;
using ui_test::Get;

namespace ui_router_test {

// Counts what reaches it; scenes bind its methods to button clicks.
class ClickCounter : public Component {
public:
    int clicks = 0;
    // Keeps the last n given to CountBy, to show that an authored "arg" reached the method; Count
    // leaves it alone.
    int lastArg = 0;
    void Count() { ++clicks; }
    void CountBy(int n) {
        clicks += n;
        lastArg = n;
    }
    // Throws from inside a click, so a test can see what happens to the bindings listed after it.
    void Fail() { throw NullReferenceError("The window reference is missing"); }
};

} // namespace ui_router_test

// Scene text finds the methods by these strings, as in "method": "Count", so renaming one means
// changing the onClick entries below too.
HG_COMPONENT(ui_router_test::ClickCounter) {
    t.Method("Count", &ui_router_test::ClickCounter::Count);
    t.Method("CountBy", &ui_router_test::ClickCounter::CountBy);
    t.Method("Fail", &ui_router_test::ClickCounter::Fail);
}

namespace {

using ui_router_test::ClickCounter;

// A full-screen backdrop, a 200 x 100 button in the middle (960 high: 910..1010, 440..640 wide),
// and a window over its top half whose group does not block touches.
constexpr const char* kScreen =
    R"({ "name": "Root", "components": [ { "type": "ClickCounter", "id": "counter" } ],
  "children": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Backdrop", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                          { "type": "Image", "raycastTarget": false } ] },
    { "name": "Play", "components": [ { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" },
                                      { "type": "Button", "onClick": [ { "target": "#counter", "method": "Count" } ] } ],
      "children": [ { "name": "Label", "components": [ { "type": "RectTransform", "sizeDelta": [180, 80] }, { "type": "Text" } ] } ] },
    { "name": "Window", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 250], "sizeDelta": [1080, 600] },
                                        { "type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false } ],
      "children": [ { "name": "WindowPanel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                "sizeDelta": [0, 0] }, { "type": "Image" } ] } ] } ] } ] })";

// SetUp runs before each test, so every test begins with a newly spawned screen and a counter at
// zero.
class PointerRouterTest : public HeadlessTest {
protected:
    void SetUp() override {
        // The scene text names ClickCounter as a component type, so it has to be registered before
        // the spawn.
        RegisterType<ClickCounter>();
        root = headless.Spawn("PlayScreen", kScreen);
    }
    UiPointerRouter& router() { return world().System<UiPointerRouter>(); }
    // Relies on kScreen placing the counter on the root entity itself; children are not searched.
    ClickCounter& counter() { return *root->GetComponent<ClickCounter>(); }
    Button& play() { return Get<Button>(*root, "Play"); }
    // A whole tap: true when the UI kept it from the game.
    bool Tap(Vec2 at, int id = 0) {
        bool down = router().PointerDown(id, at);
        bool up = router().PointerUp(id, at);
        // Press and release must give the same answer, or the game would receive only half of a
        // tap.
        EXPECT_EQ(down, up);
        return down;
    }
    Ref<Entity> root;
};

TEST_F(PointerRouterTest, APressOnAButtonClicksItAndDoesNotReachTheGame) {
    int codeClicks = 0;
    play().onClick.listeners.Add([&] { ++codeClicks; });
    EXPECT_TRUE(router().BlocksPointer({540, 960}));
    EXPECT_TRUE(router().PointerDown(3, {540, 960}));
    EXPECT_TRUE(router().IsPointerTaken(3));
    EXPECT_EQ(counter().clicks, 0); // a click needs the release
    // The release is 5 pixels off the press point but still within the button, so it counts as a
    // click.
    EXPECT_TRUE(router().PointerUp(3, {545, 955}));
    EXPECT_FALSE(router().IsPointerTaken(3));
    EXPECT_EQ(counter().clicks, 1); // the authored binding
    EXPECT_EQ(codeClicks, 1);       // and the listener added in code
    // The label on the button belongs to it too.
    EXPECT_TRUE(Tap({450, 930}));
    EXPECT_EQ(counter().clicks, 2);
}

// Besides open areas, the points probe the button's edges: x 439 is one pixel left of 440, and y
// 1011 is one above 1010. The point (540, 1300) lies on the window, which spans y 910 to 1510.
TEST_F(PointerRouterTest, PressesThatNoElementTakesReachTheGame) {
    // The backdrop is no raycast target, and the window over the top does not block.
    const Vec2 misses[] = {{100, 100}, {540, 1300}, {439, 960}, {540, 1011}, {1079, 1919}};
    for (Vec2 p : misses) {
        EXPECT_FALSE(router().BlocksPointer(p)) << p.x << "," << p.y;
        EXPECT_FALSE(Tap(p)) << p.x << "," << p.y;
        // Tap uses pointer id 0 by default, so this asks about the pointer that was just released.
        EXPECT_FALSE(router().IsPointerTaken(0));
    }
    EXPECT_EQ(counter().clicks, 0);
}

// Window comes after Play among the canvas's children and so lies in front of it; only its group's
// blocksRaycasts flag decides which of the two is hit.
TEST_F(PointerRouterTest, APressBehindANonBlockingGroupPassesThroughToTheElementBehind) {
    // The window panel covers the button's top edge (y 1010 is inside both).
    EXPECT_EQ(router().Raycast({540, 1005}), &Get<Image>(*root, "Play"));
    EXPECT_TRUE(Tap({540, 1005}));
    EXPECT_EQ(counter().clicks, 1);
    // Once the window blocks, it takes the press, and the button behind is not clicked.
    Get<CanvasGroup>(*root, "Window").blocksRaycasts = true;
    // The window's group still has alpha 0 and interactable false here, so neither of them keeps a
    // blocking group from taking the press.
    EXPECT_EQ(router().Raycast({540, 1005}), &Get<Image>(*root, "WindowPanel"));
    EXPECT_TRUE(Tap({540, 1005}));
    EXPECT_EQ(counter().clicks, 1);
    // Everywhere it covers is now the UI's, even where nothing is clickable.
    EXPECT_TRUE(router().BlocksPointer({100, 1300}));
    // This point is below the window's lower edge at y 910, where there is only the backdrop.
    EXPECT_FALSE(router().BlocksPointer({100, 100}));
}

// The press decides who owns a pointer until its release, wherever it moves in between. A click
// needs more: both press and release have to land on the button.
TEST_F(PointerRouterTest, AReleaseAwayFromTheButtonDoesNotClickButIsStillTheUIs) {
    EXPECT_TRUE(router().PointerDown(1, {540, 960}));
    router().PointerMove(1, {100, 100});
    EXPECT_TRUE(router().IsPointerTaken(1)); // dragged off, still the UI's
    EXPECT_TRUE(router().PointerUp(1, {100, 100}));
    EXPECT_EQ(counter().clicks, 0);
    // Pressed elsewhere and released on the button: no click either, and the game had it.
    EXPECT_FALSE(router().PointerDown(2, {100, 100}));
    // The release point is on the button, yet the answer is false because the press at (100, 100)
    // went to the game.
    EXPECT_FALSE(router().PointerUp(2, {540, 960}));
    EXPECT_EQ(counter().clicks, 0);
}

TEST_F(PointerRouterTest, ANonInteractableButtonStillTakesThePressButDoesNotClick) {
    // Each case pairs a way to switch the button off with its reversal, so the next case starts
    // from a working button again.
    struct Case {
        const char* label;
        std::function<void()> make, undo;
    } cases[] = {
        {"button off", [&] { play().interactable = false; }, [&] { play().interactable = true; }},
        {"group off", [&] { play().entity().AddComponent<CanvasGroup>().interactable = false; },
         [&] { world().DestroyImmediate(*play().entity().GetComponent<CanvasGroup>()); }},
        {"component disabled", [&] { play().SetEnabled(false); }, [&] { play().SetEnabled(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.make();
        EXPECT_TRUE(Tap({540, 960}));
        // A click made from code is refused as well, not just one that comes through the router.
        play().Click();
        EXPECT_EQ(counter().clicks, 0);
        c.undo();
        // The same tap has to click after the undo, which shows that the zero above came from the
        // switch and not from a missed button.
        EXPECT_TRUE(Tap({540, 960}));
        EXPECT_EQ(counter().clicks, 1);
        counter().clicks = 0;
    }
}

TEST_F(PointerRouterTest, HiddenOrShrunkElementsTakeNoPresses) {
    Entity& button = *Find(*root, "Play");
    button.SetActive(false);
    // With the button inactive, its label must not catch the press in its place either.
    EXPECT_FALSE(Tap({540, 960}));
    button.SetActive(true);
    button.transform().SetLocalScale({0, 0, 0}); // popped out by a tween
    EXPECT_FALSE(Tap({540, 960}));
    button.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_TRUE(Tap({540, 960}));
    // At half scale the button spans x 490 to 590. The full-size one reached 640 and would have
    // taken this press.
    EXPECT_FALSE(Tap({620, 960})); // outside the halved button
    EXPECT_EQ(counter().clicks, 1);
    // The button is still active and half-size here, so only the disabled canvas can make the next
    // tap miss.
    Get<Canvas>(*root, "Canvas").SetEnabled(false);
    EXPECT_FALSE(Tap({540, 960}));
}

TEST_F(PointerRouterTest, RotatedElementsAreHitWhereTheyAreDrawn) {
    Entity& button = *Find(*root, "Play");
    button.transform().SetLocalEulerAngles({0, 0, 90}); // now 100 wide, 200 high
    // Turned by 90 degrees, the button spans x 490 to 590 and y 860 to 1060. This point was inside
    // the unrotated shape, and the next one, at y 1050, was outside it.
    EXPECT_FALSE(router().BlocksPointer({630, 960}));
    EXPECT_TRUE(router().BlocksPointer({540, 1050}));
    // Seen edge-on it has no area at all.
    button.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(router().BlocksPointer({540, 960}));
}

// Three canvases overlap at the centre: sortOrder 10, the shared screen without an authored order,
// and -10. Each tap may click only the frontmost button under it.
TEST_F(PointerRouterTest, TheTopmostElementWinsAcrossSiblingsAndCanvases) {
    Ref<Entity> over = headless.Spawn(
        "Over", R"({ "name": "OverCanvas", "components": [ { "type": "Canvas", "sortOrder": 10 } ],
      "children": [ { "name": "Popup", "components": [ { "type": "RectTransform", "sizeDelta": [100, 100] }, { "type": "Image" },
                                                        { "type": "Button" } ] } ] })");
    Ref<Entity> under = headless.Spawn(
        "Under",
        R"({ "name": "UnderCanvas", "components": [ { "type": "Canvas", "sortOrder": -10 } ],
      "children": [ { "name": "Floor", "components": [ { "type": "RectTransform", "sizeDelta": [1080, 1920] }, { "type": "Image" },
                                                       { "type": "Button" } ] } ] })");
    int popup = 0, floor = 0;
    Get<Button>(*over, "Popup").onClick.listeners.Add([&] { ++popup; });
    Get<Button>(*under, "Floor").onClick.listeners.Add([&] { ++floor; });
    EXPECT_TRUE(Tap({540, 960}));
    EXPECT_EQ(popup, 1);
    // The popup starts at x 490, so 480 misses it but is still within Play, which starts at 440.
    EXPECT_TRUE(Tap({480, 920})); // outside the popup, on the middle canvas's button
    EXPECT_EQ(counter().clicks, 1);
    EXPECT_TRUE(Tap({100, 100})); // only the lowest canvas is there
    EXPECT_EQ(floor, 1);
    // Still 1 after three taps: the two that missed the popup did not reach it.
    EXPECT_EQ(popup, 1);
}

// This canvas has the highest sortOrder and covers the whole screen, yet the tap must still click
// the button on the screen canvas.
TEST_F(PointerRouterTest, WorldSpaceCanvasesTakeNoPresses) {
    headless.Spawn("Bar", R"({ "name": "Bar", "position": [540, 960, 0],
        "components": [ { "type": "Canvas", "renderMode": "WorldSpace", "sortOrder": 50 },
                        { "type": "RectTransform", "sizeDelta": [2000, 4000] }, { "type": "Image" } ] })");
    EXPECT_TRUE(Tap({540, 960}));
    EXPECT_EQ(counter().clicks, 1);
}

// Matching the width alone, the 216-unit square scales with screen width. At 1080 x 1920 it starts
// at x 864 and y 1704; at 540 x 960 it is 108 pixels wide and starts at 432 and 852. On the 2400
// high screen its lower edge is at 2184. The points lie one pixel either side of an edge.
TEST_F(PointerRouterTest, ATouchOnTheCornerSquareIsFoundAtEveryScreenSize) {
    headless.Spawn(
        "Corner",
        R"({ "name": "CornerCanvas", "components": [ { "type": "Canvas", "matchWidthOrHeight": 0 } ],
      "children": [ { "name": "Corner", "components": [ { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                                         "pivot": [1, 1], "sizeDelta": [216, 216] }, { "type": "Image" } ] } ] })");
    struct Case {
        int w, h;
        Vec2 inside, outside;
    } cases[] = {{1080, 1920, {865, 1705}, {863, 1705}},
                 {540, 960, {433, 853}, {431, 853}},
                 {1080, 2400, {1000, 2185}, {1000, 2183}}};
    for (const auto& c : cases) {
        // No frame is stepped after the resize, so the router has to answer for the new size
        // straight away.
        Screen::Set(c.w, c.h);
        EXPECT_TRUE(router().BlocksPointer(c.inside)) << c.w;
        EXPECT_FALSE(router().BlocksPointer(c.outside)) << c.w;
    }
}

TEST_F(PointerRouterTest, AFailingClickListenerIsReportedAndTheRouterCarriesOn) {
    Ref<Entity> extra = headless.Spawn(
        "Faulty", R"({ "name": "Faulty", "components": [ { "type": "ClickCounter", "id": "c" } ],
      "children": [ { "name": "FaultyCanvas", "components": [ { "type": "Canvas", "sortOrder": 3 } ], "children": [
        { "name": "Bad", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -500] }, { "type": "Image" },
                                         { "type": "Button", "onClick": [ { "target": "#c", "method": "Fail" },
                                                                          { "target": "#c", "method": "CountBy", "arg": 4 } ] } ] } ] } ] })");
    // The button sits 500 below the centre, 960 - 500 = 460. The tap still counts as the UI's, and
    // the exception does not escape from the release.
    EXPECT_TRUE(Tap({540, 460}));
    EXPECT_TRUE(log().Contains("NullReferenceError: The window reference is missing"));
    EXPECT_EQ(extra->GetComponent<ClickCounter>()->clicks, 0); // the handler stopped at the failure
    EXPECT_TRUE(Tap({540, 960}));
    EXPECT_EQ(counter().clicks, 1);
}

TEST_F(PointerRouterTest, AButtonDestroyedDuringThePressIsLeftAlone) {
    EXPECT_TRUE(router().PointerDown(0, {540, 960}));
    world().DestroyImmediate(*Find(*root, "Play"));
    // Ownership was settled at the press, so the release stays the UI's although its target no
    // longer exists.
    EXPECT_TRUE(router().PointerUp(0, {540, 960}));
    EXPECT_EQ(counter().clicks, 0);
    // A pointer that goes down twice without a release starts over.
    EXPECT_FALSE(router().PointerDown(5, {540, 960}));
    EXPECT_FALSE(router().PointerDown(5, {540, 960}));
    EXPECT_FALSE(router().PointerUp(5, {540, 960}));
    EXPECT_FALSE(router().PointerUp(5, {540, 960})); // a release with no press
}

TEST_F(PointerRouterTest, ButtonsAuthoredWithArgumentsAndCodeClicks) {
    Ref<Entity> e = headless.Spawn(
        "Args", R"({ "name": "Args", "components": [ { "type": "ClickCounter", "id": "c" },
        { "type": "Button", "interactable": true, "onClick": [ { "target": "#c", "method": "CountBy", "arg": 3 } ] } ] })");
    auto* button = e->GetComponent<Button>();
    // This button has no image or canvas, so Click is called directly; the authored 3 arrives as n
    // and makes the count 0 + 3.
    button->Click();
    EXPECT_EQ(e->GetComponent<ClickCounter>()->lastArg, 3);
    EXPECT_EQ(e->GetComponent<ClickCounter>()->clicks, 3);
    // Outside any canvas nothing can press it, but code still can.
    EXPECT_FALSE(router().BlocksPointer({0, 0}));
}

} // namespace
