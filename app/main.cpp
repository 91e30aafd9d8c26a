// herogate: plays the game in a window, or headless for tests, demos and benchmarks.
#include "app/AssetValidation.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#ifdef HEROGATE_HAS_DESKTOP
#include "app/DesktopRunner.h"
#endif
#include "app/Options.h"
#include "engine/core/Log.h"
#include "game/RegisterGameTypes.h"

#include <cstdio>

int main(int argc, char** argv) {
    RegisterGameTypes();
    app::Options options;
    // A code of 0 or more ends the program with that exit status; a negative one means carry on.
    if (int code = app::ParseOptions(argc, argv, options); code >= 0) return code;
    if (options.validateAssets) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error, false);
        // Validation returns before either front end starts, so it needs no window.
        return app::ValidateAssets(app::AssetsFolder(options.validateDir), stdout);
    }
#ifndef HEROGATE_HAS_DESKTOP
    if (!options.headless) {
        std::fprintf(stderr, "herogate: this build has no desktop front end; running headless\n");
        // Setting the option, not just warning, is what makes the test below choose the headless
        // runner in a build without the desktop.
        options.headless = true;
    }
#endif
    if (options.headless) return app::RunHeadless(options);
#ifdef HEROGATE_HAS_DESKTOP
    return app::RunDesktop(options);
#else
    return 1;
#endif
}
