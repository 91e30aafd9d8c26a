// Shared by the desktop tests: one hidden window with its GL context on SDL's offscreen driver
// (EGL, no display needed) for the whole test program, a world with a renderer in it, and
// pixel checks.
#pragma once

#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/Renderer.h"
#include "engine/desktop/Screenshot.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace desktop_test {

constexpr int kWidth = 180;
constexpr int kHeight = 320;

// The program's window (opened on first use, open until the program ends).
engine::desktop::DesktopWindow& Window();
// The game's assets folder (fonts live there).
std::string AssetsFolder();

struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const engine::desktop::Pixels& p, int x, int y);
// Within `tolerance` per channel.
::testing::AssertionResult ColourNear(Rgb actual, Rgb expected, int tolerance = 4);

// A headless world whose frames also draw into the offscreen window.
class RenderTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override;
    // Draws the world as it stands and reads the picture back.
    engine::desktop::Pixels Render();
    engine::Ref<engine::Entity> Spawn(const std::string& json);

    engine::desktop::Renderer* renderer = nullptr;
    int spawned_ = 0;
};

} // namespace desktop_test
