// Runs the game without a window: boot scene, then frames on a simulated clock.
#pragma once

#include "app/Options.h"

namespace app {

int RunHeadless(const Options& options);

} // namespace app
