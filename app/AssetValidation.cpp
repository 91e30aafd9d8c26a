#include "app/AssetValidation.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputActionAsset.h"
#include "engine/prefs/Prefs.h"

#include <vector>

namespace app {

int ValidateAssets(const std::string& folder, std::FILE* out) {
    // A world of its own with a store in memory: checking touches no saved data.
    engine::World world;
    engine::Prefs::Install(world, engine::Prefs::InMemory());
    std::vector<engine::LoadError> problems;
    world.assets().CheckFolder(folder, problems);
    if (problems.empty()) {
        // What an input asset's loader left out is a problem here: our own assets stay whole.
        std::vector<engine::InputActionAsset*> inputs;
        world.assets().FindAll(inputs);
        for (const engine::InputActionAsset* input : inputs)
            problems.insert(problems.end(), input->warnings().begin(), input->warnings().end());
        // Every scene of the build list is built once; what its entities report as errors
        // while they come up is a problem of that scene's file.
        for (int i = 0; i < world.assets().sceneCount(); ++i) {
            const engine::Template& scene = world.assets().SceneByBuildIndex(i);
            engine::LogCapture log;
            try {
                world.LoadSceneNow(i);
            } catch (const std::exception& e) {
                problems.emplace_back(scene.file(), "", e.what());
            }
            for (const std::string& line : log.Texts(engine::LogLevel::Error))
                problems.emplace_back(scene.file(), "", line);
        }
    }
    for (const engine::LoadError& p : problems)
        std::fprintf(out, "%s: %s: %s\n", p.file().c_str(),
                     p.jsonPath().empty() ? "/" : p.jsonPath().c_str(), p.problem().c_str());
    if (problems.empty()) {
        std::fprintf(out, "assets: %s: no problems (%d scenes)\n", folder.c_str(),
                     world.assets().sceneCount());
        return 0;
    }
    std::fprintf(out, "assets: %s: %zu problem%s\n", folder.c_str(), problems.size(),
                 problems.size() == 1 ? "" : "s");
    return 1;
}

} // namespace app
