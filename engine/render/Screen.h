// The size of the screen (or window) in pixels and its density. The desktop front end sets it
// when the window opens or resizes; headless runs keep the portrait 1080 x 1920 default.
// Screen coordinates start at the bottom-left corner, x right, y up.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Dots per inch; 0 when unknown.
    static float dpi();
    static void Set(int width, int height, float dpi = 0);
    // Pixels at the top and bottom that the system covers (a notch, a home bar): controls stay
    // clear of them. Zero on the desktop unless asked for.
    static int safeInsetTop();
    static int safeInsetBottom();
    static void SetSafeInsets(int top, int bottom);

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
};

} // namespace engine
