// The window front end: plays the game in an SDL window, or renders one frame of it to a PNG
// (--screenshot) after running it on a simulated clock up to a moment (--at).
#pragma once

#include "app/Options.h"

namespace app {

// Returns the program's exit code (2 for a bad window size).
int RunDesktop(const Options& options);

} // namespace app
