/*
 * Picks a base folder from the environment, an empty variable counting as unset, and returns the
 * game's folder under it.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace app {

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        base = fs::current_path();
    fs::path folder = base / "herogate";
    std::error_code ec;
    // With an error code passed, a failed creation does not throw.
    fs::create_directories(folder, ec);
    return folder.string();
}

} // namespace app
