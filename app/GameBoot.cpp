/*
 * Takes a fresh world to its first scene in two steps: LoadGame fills the asset database and sets
 * up what must exist before play, then LoadBootScene builds scene 0. Both report failure as a line
 * on stderr and false.
 */
#include "app/GameBoot.h"

#include "app/StoredPrefsHash.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <cstdio>
#include <exception>

namespace app {

std::string AssetsFolder(const std::string& option) {
    return option.empty() ? HEROGATE_ASSETS_DIR : option;
}

bool LoadGame(engine::World& world, const std::string& assets) {
    try {
        world.assets().LoadFolder(assets);
    } catch (const engine::LoadError& e) {
        std::fprintf(stderr, "herogate: cannot load the game's assets: %s\n", e.what());
        return false;
    }
    // LoadBootScene asks for index 0, so at least one scene has to exist.
    if (world.assets().sceneCount() == 0) {
        std::fprintf(stderr, "herogate: %s holds no scenes to play\n", assets.c_str());
        return false;
    }
    StoredPrefsHash::Install(world);
    // Systems run in the order they were made: the input system is made here in every run.
    world.System<engine::InputSystem>();
    return true;
}

bool LoadBootScene(engine::World& world) {
    // Catches any standard exception, where LoadGame catches only load errors.
    try {
        world.LoadSceneNow(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "herogate: cannot load the boot scene: %s\n", e.what());
        return false;
    }
    return true;
}

} // namespace app
