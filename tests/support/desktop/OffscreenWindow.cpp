#include "tests/support/desktop/OffscreenWindow.h"

namespace testing_support {

engine::desktop::DesktopWindow& OffscreenWindow(int width, int height) {
    // Open till the program ends: closing it unloads the GL driver, which leaves a block of its
    // own start-up behind (a bare SDL + EGL program does the same).
    static engine::desktop::DesktopWindow* window = [&] {
        engine::desktop::DesktopWindow::UseOffscreenDriver();
        engine::desktop::WindowSettings s;
        s.width = width;
        s.height = height;
        s.hidden = true;
        s.vsync = false;
        return new engine::desktop::DesktopWindow(s);
    }();
    window->MakeCurrent();
    return *window;
}

} // namespace testing_support
