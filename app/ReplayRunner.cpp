/*
 * Drives a world through a recorded run and compares its state digests with the stored ones.
 * PrepareReplayWorld comes first, then BeforeFrame and AfterFrame around each frame until ended,
 * then Finish. Three cursors move forward through the sorted inputs, deltas and checks, matching
 * entries by equal frame number, so no frame may be left out.
 */
#include "app/ReplayRunner.h"

#include "app/AutoplayRunner.h"
#include "engine/core/Errors.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/SdkBackends.h"
#include "flow/LevelManager.h"

namespace app {

void PrepareReplayWorld(engine::World& world, const ReplayFile& replay) {
    engine::Screen::Set(replay.screenWidth, replay.screenHeight, replay.screenDpi);
    // The recorded preferences go into a fresh in-memory store.
    ApplyPrefs(engine::Prefs::Install(world, engine::Prefs::InMemory()), replay.prefs);
    engine::sdk::SdkBackends::Of(world).SetAds(
        engine::sdk::MakeAdConnector(engine::sdk::ParseAdConnectorKind(replay.ads)
                                         .value_or(engine::sdk::AdConnectorKind::None)));
}

// The bot flag reads the member replay_, not the parameter, which has been moved from by then;
// this relies on replay_ being declared before bot_.
ReplayRunner::ReplayRunner(engine::World& world, ReplayFile replay, std::string fileName,
                           std::FILE* out)
    : world_(world), input_(world.System<engine::InputSystem>()), replay_(std::move(replay)),
      fileName_(std::move(fileName)), out_(out), bot_(replay_.autoplayLevels > 0) {}

bool ReplayRunner::BeforeFrame(float& delta) {
    const uint64_t frame = world_.time().frameCount;
    // The bot's tally starts once the boot frames are done; a player's with the first level.
    if (!tally_ && (!bot_ || frame >= static_cast<uint64_t>(kBootFrames)))
        if (LevelManager* levels = world_.FindObjectOfType<LevelManager>();
            levels && levels->CurrentLevel())
            tally_.emplace(world_, *levels);
    // Ends a bot level that has run past the cap, before this frame's input goes in.
    if (bot_ && tally_ && tally_->playing() && tally_->playedSeconds() > kAutoplayLevelCap)
        tally_->TimeOut();
    // Injects all events of this frame in file order.
    for (; nextInput_ < replay_.inputs.size() && replay_.inputs[nextInput_].frame == frame;
         ++nextInput_) {
        try {
            input_.Inject(replay_.inputs[nextInput_].event);
        } catch (const engine::ArgumentOutOfRangeError& e) {
            std::fprintf(stderr, "herogate: %s: frame %llu: %s\n", fileName_.c_str(),
                         static_cast<unsigned long long>(frame), e.what());
            return false;
        }
    }
    delta = replay_.frameDelta;
    // The cursor moves on just when its delta is used; other frames get the usual one.
    if (nextDelta_ < replay_.deltas.size() && replay_.deltas[nextDelta_].frame == frame)
        delta = replay_.deltas[nextDelta_++].seconds;
    return true;
}

bool ReplayRunner::AfterFrame() {
    // Runs ahead of the digest test, so level lines are printed even for the frame that fails.
    if (tally_) tally_->AfterFrame(out_);
    const uint64_t frame = world_.time().frameCount;
    if (nextCheck_ < replay_.checks.size() && replay_.checks[nextCheck_].frame == frame) {
        const uint64_t got = engine::HashWorldState(world_);
        const uint64_t want = replay_.checks[nextCheck_++].hash;
        if (got != want) {
            std::fprintf(stderr,
                         "herogate: %s: the replay went another way at frame %llu (digest %s, "
                         "recorded %s)\n",
                         fileName_.c_str(), static_cast<unsigned long long>(frame),
                         engine::FormatStateHash(got).c_str(),
                         engine::FormatStateHash(want).c_str());
            return false;
        }
    }
    return true;
}

bool ReplayRunner::ended() const {
    // A recording of 0 frames has ended before the first one.
    return world_.time().frameCount >= replay_.frames;
}

int ReplayRunner::Finish() const {
    if (tally_) tally_->PrintSummary(out_, bot_ ? "autoplay" : "replay", replay_.seed);
    const uint64_t final = engine::HashWorldState(world_);
    // Without a tally there is no summary, so the digest gets its own line.
    if (!tally_) std::fprintf(out_, "hash: %s\n", engine::FormatStateHash(final).c_str());
    // Compared even when the checks along the way matched, since the run may have diverged after
    // the last of them.
    if (final != replay_.finalHash) {
        std::fprintf(stderr,
                     "herogate: %s: the replay ended in another state (digest %s, recorded %s)\n",
                     fileName_.c_str(), engine::FormatStateHash(final).c_str(),
                     engine::FormatStateHash(replay_.finalHash).c_str());
        return 1;
    }
    return 0;
}

} // namespace app
