#include "app/ReplayRunner.h"

#include "app/AutoplayRunner.h"
#include "app/LevelTally.h"
#include "engine/core/Errors.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/sdk/AdConnectorSetting.h"
#include "engine/sdk/SdkBackends.h"
#include "flow/LevelManager.h"

#include <memory>
#include <optional>

namespace app {

void PrepareReplayWorld(engine::World& world, const ReplayFile& replay) {
    engine::Screen::Set(replay.screenWidth, replay.screenHeight, replay.screenDpi);
    ApplyPrefs(engine::Prefs::Install(world, engine::Prefs::InMemory()), replay.prefs);
    engine::sdk::SdkBackends::Of(world).SetAds(
        engine::sdk::MakeAdConnector(engine::sdk::ParseAdConnectorKind(replay.ads)
                                         .value_or(engine::sdk::AdConnectorKind::None)));
}

int ReplayLevels(engine::World& world, const ReplayFile& replay, const std::string& fileName,
                 std::FILE* out) {
    auto& input = world.System<engine::InputSystem>();
    const bool bot = replay.autoplayLevels > 0;
    std::optional<LevelTally> tally;
    size_t nextInput = 0, nextDelta = 0, nextCheck = 0;
    while (world.time().frameCount < replay.frames) {
        const uint64_t frame = world.time().frameCount;
        // The bot's tally starts once the boot frames are done; a player's with the first level.
        if (!tally && (!bot || frame >= static_cast<uint64_t>(kBootFrames)))
            if (LevelManager* levels = world.FindObjectOfType<LevelManager>();
                levels && levels->CurrentLevel())
                tally.emplace(world, *levels);
        if (bot && tally && tally->playing() && tally->playedSeconds() > kAutoplayLevelCap)
            tally->TimeOut();
        for (; nextInput < replay.inputs.size() && replay.inputs[nextInput].frame == frame;
             ++nextInput) {
            try {
                input.Inject(replay.inputs[nextInput].event);
            } catch (const engine::ArgumentOutOfRangeError& e) {
                std::fprintf(stderr, "herogate: %s: frame %llu: %s\n", fileName.c_str(),
                             static_cast<unsigned long long>(frame), e.what());
                return 2;
            }
        }
        float delta = replay.frameDelta;
        if (nextDelta < replay.deltas.size() && replay.deltas[nextDelta].frame == frame)
            delta = replay.deltas[nextDelta++].seconds;
        world.Frame(delta);
        if (tally) tally->AfterFrame(out);
        if (nextCheck < replay.checks.size() && replay.checks[nextCheck].frame == frame + 1) {
            const uint64_t got = engine::HashWorldState(world);
            const uint64_t want = replay.checks[nextCheck++].hash;
            if (got != want) {
                std::fprintf(stderr,
                             "herogate: %s: the replay went another way at frame %llu (digest %s, "
                             "recorded %s)\n",
                             fileName.c_str(), static_cast<unsigned long long>(frame + 1),
                             engine::FormatStateHash(got).c_str(),
                             engine::FormatStateHash(want).c_str());
                return 1;
            }
        }
    }
    if (tally) tally->PrintSummary(out, bot ? "autoplay" : "replay", replay.seed);
    const uint64_t final = engine::HashWorldState(world);
    if (!tally) std::fprintf(out, "hash: %s\n", engine::FormatStateHash(final).c_str());
    if (final != replay.finalHash) {
        std::fprintf(stderr,
                     "herogate: %s: the replay ended in another state (digest %s, recorded %s)\n",
                     fileName.c_str(), engine::FormatStateHash(final).c_str(),
                     engine::FormatStateHash(replay.finalHash).c_str());
        return 1;
    }
    return 0;
}

} // namespace app
