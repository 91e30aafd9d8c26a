/*
 * Runs the bot one frame at a time and tallies the levels it plays. BeforeFrame queues input, the
 * caller then steps the world, and AfterFrame lets the tally report levels that ended. The tally
 * is made only when a level count was given and the boot frames have passed; before that the bot
 * acts but nothing is counted.
 */
#include "app/AutoplayRunner.h"

#include "app/RunRecorder.h"
#include "engine/core/World.h"
#include "flow/LevelManager.h"

namespace app {

AutoplayRunner::AutoplayRunner(engine::World& world, uint64_t seed, std::optional<int> levels,
                               std::FILE* out)
    : world_(world), seed_(seed), levels_(levels), out_(out), bot_(world, seed) {}

bool AutoplayRunner::BeforeFrame() {
    const double now = world_.time().unscaledTime;
    if (levels_ && !tally_ && world_.time().frameCount >= static_cast<uint64_t>(kBootFrames)) {
        LevelManager* levels = world_.FindObjectOfType<LevelManager>();
        if (!levels || !levels->CurrentLevel()) {
            std::fprintf(stderr, "herogate: the game scene has no level to play\n");
            return false;
        }
        tally_.emplace(world_, *levels);
        // Enough for every level to reach its cap, plus the windows and advertisements between.
        budget_ = now + *levels_ * (kAutoplayLevelCap + 60.0);
    }
    if (tally_) {
        // Three levels allow 3 * (300 + 60) = 1080 simulated seconds, counted from the frame that
        // made the tally.
        if (now > budget_) {
            std::fprintf(stderr, "herogate: autoplay stalled between levels\n");
            return false;
        }
        // The bot's Update is skipped on this frame: it would queue the release of the restart tap
        // right behind its press.
        if (tally_->playing() && tally_->playedSeconds() > kAutoplayLevelCap) {
            tally_->TimeOut();
            bot_.RestartLevel();
            return true;
        }
    }
    bot_.Update();
    return true;
}

bool AutoplayRunner::AfterFrame() {
    if (tally_) tally_->AfterFrame(out_);
    return finished();
}

bool AutoplayRunner::finished() const {
    // Without a level count this stays false.
    return levels_ && tally_ && static_cast<int>(tally_->records().size()) >= *levels_;
}

void AutoplayRunner::PrintSummary() const {
    if (tally_) tally_->PrintSummary(out_, "autoplay", seed_);
}

int PlayLevels(engine::World& world, const Options& options, std::FILE* out,
               RunRecorder* recorder) {
    AutoplayRunner bot(world, options.seed, options.levels, out);
    while (!bot.finished()) {
        // A run that cannot go on exits with 1 and prints no summary.
        if (!bot.BeforeFrame()) return 1;
        RunFrame(world, kHeadlessFrame, recorder);
        bot.AfterFrame();
    }
    bot.PrintSummary();
    return 0;
}

} // namespace app
