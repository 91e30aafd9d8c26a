#include "app/AutoplayRunner.h"

#include "app/AutoplayBot.h"
#include "app/LevelTally.h"
#include "app/RunRecorder.h"
#include "engine/core/World.h"
#include "flow/LevelManager.h"

namespace app {

int PlayLevels(engine::World& world, const Options& options, std::FILE* out,
               RunRecorder* recorder) {
    LevelManager* levels = world.FindObjectOfType<LevelManager>();
    if (!levels || !levels->CurrentLevel()) {
        std::fprintf(stderr, "herogate: the game scene has no level to play\n");
        return 1;
    }
    AutoplayBot bot(world, options.seed);
    LevelTally tally(world, *levels);
    // Enough for every level to reach its cap, plus the windows and advertisements between.
    const double budget = world.time().unscaledTime + options.levels * (kAutoplayLevelCap + 60.0);
    while (static_cast<int>(tally.records().size()) < options.levels) {
        if (world.time().unscaledTime > budget) {
            std::fprintf(stderr, "herogate: autoplay stalled between levels\n");
            return 1;
        }
        if (tally.playing() && tally.playedSeconds() > kAutoplayLevelCap) {
            tally.TimeOut();
            bot.RestartLevel();
        } else {
            bot.Update();
        }
        RunFrame(world, kHeadlessFrame, recorder);
        tally.AfterFrame(out);
    }
    tally.PrintSummary(out, "autoplay", options.seed);
    return 0;
}

} // namespace app
