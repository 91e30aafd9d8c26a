// Fuzzes the template, scene and shared-asset reader against the shipped game: any text either
// loads or gives a LoadError, and a failed load leaves the database as it was. The shipped assets
// are loaded once, so a fuzzed template may nest any shipped template and name any shipped asset.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/RegisterGameTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

World* g_world = nullptr;
uint64_t g_inputs = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleLevel(LogLevel::Error, false);
    RegisterGameTypes();
    static World world;
    Prefs::Install(world, Prefs::InMemory());
    try {
        world.assets().LoadFolder(HEROGATE_ASSETS_DIR);
    } catch (const LoadError& e) {
        std::fprintf(stderr, "fuzz_template: the shipped assets do not load: %s\n", e.what());
        std::abort();
    }
    g_world = &world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AssetDatabase& db = g_world->assets();
    // A fresh name each time: a text that loads stays loaded and must not clash with the next.
    const std::string name = "Fuzzed" + std::to_string(++g_inputs);
    try {
        db.LoadText(name, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const LoadError& e) {
        // Whatever went wrong, the message names the file it came from.
        if (e.file() != name + ".json") {
            std::fprintf(stderr, "fuzz_template: the error does not name the file: %s\n", e.what());
            std::abort();
        }
        if (db.FindTemplate(name) || db.FindAsset(name)) {
            std::fprintf(stderr, "fuzz_template: a failed load left \"%s\" behind\n", name.c_str());
            std::abort();
        }
    }
    return 0;
}
