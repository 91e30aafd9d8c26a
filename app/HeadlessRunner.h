// Runs the game without a window: boot scene, then frames on a simulated clock.
#pragma once

#include "app/Options.h"

#include <cstdio>

namespace app {

// The bot's levels (--autoplay), a replay (--replay) or a timed run; the lines go to `out`.
int RunHeadless(const Options& options, std::FILE* out = stdout);

} // namespace app
