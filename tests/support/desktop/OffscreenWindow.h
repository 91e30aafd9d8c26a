// The desktop tests' one hidden window with its GL context on SDL's offscreen driver (EGL, no
// display needed), opened on first use at the size asked for then, for the whole test program.
#pragma once

#include "engine/desktop/DesktopWindow.h"

namespace testing_support {

// Made current on every call.
engine::desktop::DesktopWindow& OffscreenWindow(int width, int height);

} // namespace testing_support
