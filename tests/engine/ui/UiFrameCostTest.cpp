/*
 * Holds the UI's per-frame work to zero allocations. It builds a list of 60 button rows, runs one
 * round of drawing and pointer calls to warm the buffers, then counts allocations over 200 more
 * rounds.
 */
#include "engine/ui/Button.h"
#include "engine/ui/UiPointerRouter.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

TEST(UiFrameCost, LayoutDrawListAndPressesAllocateNothingOnceWarm) {
    testing_support::HeadlessWorld headless;
    std::string children;
    // Row i starts at y = i * 30 and is 28 high, so Row3 covers 90 to 118 and holds the press,
    // move and release below.
    for (int i = 0; i < 60; ++i) {
        if (i) children += ",";
        children += R"({ "name": "Row)" + std::to_string(i) + R"(", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
              "anchoredPosition": [0, )" +
                    std::to_string(i * 30) + R"(], "sizeDelta": [-40, 28] },
            { "type": "CanvasGroup", "alpha": 0.9 }, { "type": "Image" }, { "type": "Button" } ],
          "children": [ { "name": "Label", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Text", "text": "row" } ] } ] })";
    }
    Ref<Entity> ui = headless.Spawn(
        "List", R"({ "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [)" +
                    children + "] }");
    int clicks = 0;
    ui_test::Get<Button>(*ui, "Row3").onClick.listeners.Add([&] { ++clicks; });
    auto& router = headless.world().System<UiPointerRouter>();
    auto work = [&] {
        router.BuildDrawList();
        router.PointerDown(0, {540, 100});
        router.PointerMove(0, {545, 101});
        router.PointerUp(0, {540, 100});
        // The last row ends at 59 * 30 + 28 = 1798, so this point takes the path where nothing is
        // hit.
        router.BlocksPointer({10, 1900});
    };
    work(); // the first round may grow buffers
    // Each of the 60 rows draws an image and a label text.
    ASSERT_EQ(router.drawList().size(), 120u);
    // Created only after the warm-up, so the first growth is not counted.
    testing_support::CountAllocations counter;
    for (int frame = 0; frame < 200; ++frame)
        work();
    EXPECT_EQ(counter.count(), 0u);
    // One warm-up click plus 200 counted ones, which proves the presses really landed.
    EXPECT_EQ(clicks, 201);
}

} // namespace
