// Running levels played by the autoplay bot allocate nothing in a steady frame, one in which no
// pool has to grow past its peak: the second authored level between its waves, and the stress
// level of 1,200 enemies once its crowd has pressed up against the gate. The windows are those
// of these seeded runs; a change of play that moves a peak into one shows here. The game runs as
// the headless program runs it (its kits, no log capture). Every heap allocation of the process
// counts: ours through operator new, Bullet's through its allocator, Detour's through its hook.
#include "tests/scenarios/HeadlessGame.h"

#include "app/AutoplayBot.h"
#include "flow/LevelManager.h"
#include "framework/Statistics.h"
#include "tests/support/AllocationCounter.h"

#include <DetourAlloc.h>
#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace {

using testing_support::CountAllocations;
constexpr float kFrame = 1.0f / 60.0f;

class FrameAllocationTest : public testing::Test {
protected:
    FrameAllocationTest() {
        dtAllocSetCustom(
            [](size_t size, dtAllocHint) { return testing_support::CountedMalloc(size); },
            testing_support::CountedFree);
    }
    ~FrameAllocationTest() override { dtAllocSetCustom(nullptr, nullptr); }

    void Boot(const std::string& assets, const headless_game::Game::Prepare& prepare = {}) {
        game = std::make_unique<headless_game::Game>(assets, prepare);
        bot = std::make_unique<app::AutoplayBot>(*game->world, 1);
    }
    double Now() const { return game->world->time().unscaledTime; }
    void Frame() {
        bot->Update();
        game->world->Frame(kFrame);
    }
    // The heap allocations of each frame played until `seconds` have passed.
    std::vector<size_t> Play(double seconds) {
        std::vector<size_t> counts;
        counts.reserve(static_cast<size_t>(seconds / kFrame) + 2);
        const double end = Now() + seconds;
        while (Now() < end) {
            CountAllocations counting;
            Frame();
            counts.push_back(counting.count());
        }
        return counts;
    }

    std::unique_ptr<headless_game::Game> game;
    std::unique_ptr<app::AutoplayBot> bot;
};

// Between its first wave's peak (about 10.5 s in) and the second wave's first (about 15.5 s).
TEST_F(FrameAllocationTest, TheSecondLevelAllocatesNothingBetweenItsWaves) {
    Boot(HEROGATE_ASSETS_DIR, [](engine::World&) { Statistics::SetCurrentLevelNumber(1); });
    LevelManager& levels = *game->world->FindObjectOfType<LevelManager>();
    ASSERT_EQ(levels.CurrentLevel()->entity().name(), "Level 2");
    int ended = 0;
    levels.OnLevelCompleted.Add([&] { ++ended; });
    levels.OnLevelNotPassed.Add([&] { ++ended; });
    Play(11);
    const std::vector<size_t> counts = Play(4);
    ASSERT_EQ(ended, 0) << "the level ended before the window closed";
    EXPECT_GT(game->enemies().Length(), 0);
    EXPECT_THAT(counts, testing::Each(0u));
}

TEST_F(FrameAllocationTest, TheStressLevelsSettledCrowdAllocatesNothing) {
    headless_game::StressAssets assets;
    Boot(assets.path());
    headless_game::FillPoolsForTheWaves(*game->world);
    // The whole wave is out after about 20 s; it presses up against the gate, its contact pairs
    // peaking, until some 53 s in.
    Play(55 - Now());
    const std::vector<size_t> counts = Play(5);
    EXPECT_GE(game->enemies().Length(), 1100);
    EXPECT_THAT(counts, testing::Each(0u));
}

} // namespace
