// Opens one of the game's windows the way play would reach it, for a picture of it: the
// settings panel, the victory window, the second chance, the lost level or the privacy panel.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

// Returns false (and says why in `error`) when the game has no such window or no level is up.
bool OpenWindow(engine::World& world, const std::string& which, std::string& error);

} // namespace app
