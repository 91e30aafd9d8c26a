// The visual themes of the levels; the scene presentation places the light and the camera per
// theme.
#pragma once

enum class LevelName : int { School = 0, Asgard = 1, City = 2 };
