// The steps every runner takes to bring the game up, in one order, so that a recorded run, its
// replay and a plain run set the world up alike.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace app {

// The folder --assets names, else the shipped one.
std::string AssetsFolder(const std::string& option);

// Loads the assets, installs the stored numbers' digest and the input system. Prints what went
// wrong (naming the file) and returns false when the game cannot be had.
bool LoadGame(engine::World& world, const std::string& assetsFolder);
// Loads scene 0; prints and returns false when it fails.
bool LoadBootScene(engine::World& world);

} // namespace app
