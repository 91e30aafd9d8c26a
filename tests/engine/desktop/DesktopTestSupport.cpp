/*
 * Gives rendering tests a path from JSON text to checked pixels: Spawn adds an entity to the
 * headless world, Render draws that world and reads the framebuffer back, and PixelAt and
 * ColourNear judge the result. The window is shared, but SetUp installs a renderer into each
 * test's own world, so it has to run before Render.
 */
#include "tests/engine/desktop/DesktopTestSupport.h"

#include "tests/support/desktop/OffscreenWindow.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace desktop_test {

engine::desktop::DesktopWindow& Window() {
    return testing_support::OffscreenWindow(kWidth, kHeight);
}

std::string AssetsFolder() {
    // The two parent steps are folded away as text, without looking at the disk.
    return (std::filesystem::path(HEROGATE_TEST_DATA_DIR) / ".." / ".." / "assets")
        .lexically_normal()
        .string();
}

Rgb PixelAt(const engine::desktop::Pixels& p, int x, int y) {
    const uint8_t* c = p.At(x, y);
    return {c[0], c[1], c[2]};
}

::testing::AssertionResult ColourNear(Rgb a, Rgb e, int tolerance) {
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
        std::abs(a.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << a.r << ", " << a.g << ", " << a.b << ") is not within " << tolerance
           << " of (" << e.r << ", " << e.g << ", " << e.b << ")";
}

void RenderTest::SetUp() {
    auto& window = Window();
    // A fresh world resets the Screen to its defaults; give it the window's size again.
    window.UpdateScreen();
    engine::desktop::RendererSettings settings;
    settings.assetsFolder = AssetsFolder();
    renderer = &engine::desktop::Renderer::Install(world(), window.gl(), settings);
}

engine::desktop::Pixels RenderTest::Render() {
    renderer->RenderNow();
    return engine::desktop::ReadFramebuffer(kWidth, kHeight);
}

// The counter gives each call its own name: Spawned0, then Spawned1.
engine::Ref<engine::Entity> RenderTest::Spawn(const std::string& json) {
    return headless.Spawn("Spawned" + std::to_string(spawned_++), json);
}

} // namespace desktop_test
