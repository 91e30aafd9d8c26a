#include "engine/render/Screen.h"

#include "engine/core/StaticReset.h"

namespace engine {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = 0;
int g_insetTop = 0;
int g_insetBottom = 0;
} // namespace

HG_STATIC_RESET([] {
    g_width = Screen::kDefaultWidth;
    g_height = Screen::kDefaultHeight;
    g_dpi = 0;
    g_insetTop = 0;
    g_insetBottom = 0;
});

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
