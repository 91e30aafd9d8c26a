// The game's stored preferences as a list of values: what a recording starts from, what a replay
// puts back into an empty store, and what the state digest counts as "stored numbers".
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace engine {
class Prefs;
class World;
} // namespace engine

namespace app {

using StoredValue = std::variant<int, float, std::string>;

struct StoredPref {
    std::string key;
    StoredValue value;
    bool operator==(const StoredPref&) const = default;
};

// Every key the game keeps: the fixed table, then each hero pool's claimed count, in asset
// order. Needs the assets loaded.
std::vector<std::string> GameStoredKeys(engine::World& world);

// The keys of `keys` that the store holds, with their values (absent keys are left out).
std::vector<StoredPref> SnapshotPrefs(const engine::Prefs& prefs,
                                      const std::vector<std::string>& keys);
void ApplyPrefs(engine::Prefs& prefs, const std::vector<StoredPref>& values);

} // namespace app
