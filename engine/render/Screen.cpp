#include "engine/render/Screen.h"

#include "engine/core/Static.h"

namespace engine {

namespace {
Static<int> g_width{Screen::kDefaultWidth};
Static<int> g_height{Screen::kDefaultHeight};
Static<float> g_dpi{0};
Static<int> g_insetTop{0};
Static<int> g_insetBottom{0};
} // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::dpi() {
    return g_dpi;
}

void Screen::Set(int width, int height, float dpi) {
    // A minimised window reports 0: keep at least one pixel so nothing divides by zero.
    g_width = width < 1 ? 1 : width;
    g_height = height < 1 ? 1 : height;
    g_dpi = dpi < 0 ? 0 : dpi;
}

int Screen::safeInsetTop() {
    return g_insetTop;
}
int Screen::safeInsetBottom() {
    return g_insetBottom;
}

void Screen::SetSafeInsets(int top, int bottom) {
    // Never more than the screen: a bad setting keeps at least a pixel free.
    g_insetTop = top < 0 ? 0 : top;
    g_insetBottom = bottom < 0 ? 0 : bottom;
    if (g_insetTop + g_insetBottom >= g_height) g_insetTop = g_insetBottom = 0;
}

} // namespace engine
