// Where stored preferences and analytics go when no --data-dir is given.
#pragma once

#include <string>

namespace app {

// $XDG_DATA_HOME/herogate, else ~/.local/share/herogate, else ./herogate-data; created if missing.
std::string DefaultDataFolder();

} // namespace app
