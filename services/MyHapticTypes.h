// The game's own haptic kinds, in rising priority: when several are asked for in one frame,
// the gated road plays the highest.
#pragma once

namespace Brackenfold {

enum class MyHapticTypes : int { LightImpact = 0, Selection = 1, Failure = 2 };

} // namespace Brackenfold
