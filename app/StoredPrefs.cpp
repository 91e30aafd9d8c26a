/*
 * Turns the preference store into an ordered list of typed values and back. GameStoredKeys names
 * the keys, SnapshotPrefs and HashState both go through Read to find each value and its type, and
 * ApplyPrefs writes values back under the type they were read with. The key list sets the order of
 * both snapshot and digest, so changing it changes every digest.
 */
#include "app/StoredPrefs.h"

#include "app/StoredPrefsHash.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/StateHash.h"
#include "engine/prefs/Prefs.h"
#include "framework/StoredKeys.h"
#include "heroes/SuperHeroPooling_SO.h"

#include <optional>

namespace app {

namespace {
// A key holds the type whose reads do not fall back to the default: two different defaults
// read the same value only when the key holds that type.
std::optional<StoredValue> Read(const engine::Prefs& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    // Asks twice with different defaults; equal answers mean the value came from the store. A key
    // holding the float 2.5 answers 0 then 1 to GetInt, so it fails here, and 2.5 both times to
    // GetFloat, so it is returned as a float.
    if (int v = prefs.GetInt(key, 0); v == prefs.GetInt(key, 1)) return v;
    if (float v = prefs.GetFloat(key, 0); v == prefs.GetFloat(key, 1)) return v;
    if (std::string v = prefs.GetString(key, ""); v == prefs.GetString(key, "x")) return v;
    return std::nullopt;
}
} // namespace

std::vector<std::string> GameStoredKeys(engine::World& world) {
    std::vector<std::string> keys;
    for (std::string_view k :
         {StoredKeys::Level, StoredKeys::CurrentLevelNumber, StoredKeys::AllLevelsCompleted,
          StoredKeys::Vibration, StoredKeys::Tutorial, StoredKeys::AnalyticsSessionCounter,
          StoredKeys::AnalyticsTotalLevelStartCounter, StoredKeys::AnalyticsLevelIncrementalNumber,
          StoredKeys::AnalyticsLevelPreviousNumber})
        keys.emplace_back(k);
    keys.push_back(StoredKeys::DataValue(StoredKeys::MoneyDataKey));
    std::vector<My::Scriptables::Pooling::SuperHeroPooling_SO*> pools;
    world.assets().FindAll(pools);
    for (const auto* pool : pools)
        keys.push_back(StoredKeys::ClaimedCount(pool->name()));
    return keys;
}

std::vector<StoredPref> SnapshotPrefs(const engine::Prefs& prefs,
                                      const std::vector<std::string>& keys) {
    std::vector<StoredPref> out;
    for (const std::string& key : keys)
        if (std::optional<StoredValue> v = Read(prefs, key)) out.push_back({key, std::move(*v)});
    return out;
}

void ApplyPrefs(engine::Prefs& prefs, const std::vector<StoredPref>& values) {
    for (const StoredPref& p : values) {
        // Each alternative goes back through its own setter. An int written with SetFloat would
        // come back from Read as a float and hash differently.
        if (const int* i = std::get_if<int>(&p.value))
            prefs.SetInt(p.key, *i);
        else if (const float* f = std::get_if<float>(&p.value))
            prefs.SetFloat(p.key, *f);
        else
            prefs.SetString(p.key, std::get<std::string>(p.value));
    }
}

void StoredPrefsHash::Install(engine::World& world) {
    // The key list is built once here and stays fixed for the life of the system.
    world.AdoptSystem(std::make_unique<StoredPrefsHash>(GameStoredKeys(world)));
}

void StoredPrefsHash::HashState(engine::StateHasher& hasher) const {
    const engine::Prefs& prefs = engine::Prefs::Current();
    for (const std::string& key : keys_) {
        hasher.AddString(key);
        std::optional<StoredValue> v = Read(prefs, key);
        // A type tag goes in before the value: 0 for absent, 1 int, 2 float, 3 string. It keeps a
        // stored int 0 apart from a missing key, which adds no value after its tag.
        hasher.AddU64(v ? v->index() + 1 : 0);
        if (!v) continue;
        if (const int* i = std::get_if<int>(&*v))
            hasher.AddI64(*i);
        else if (const float* f = std::get_if<float>(&*v))
            hasher.AddFloat(*f, 1e-6);
        else
            hasher.AddString(std::get<std::string>(*v));
    }
}

} // namespace app
