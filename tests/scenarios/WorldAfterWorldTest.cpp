// World after world in one process: a seeded run ends in the same state whatever the world
// before it left behind (won levels, claimed heroes, a gate fallen into the second chance).
#include "app/AutoplayBot.h"
#include "app/AutoplayRunner.h"
#include "app/GameBoot.h"
#include "enemies/GateHealth.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/StateHash.h"
#include "engine/prefs/Prefs.h"
#include "flow/LevelManager.h"
#include "framework/MoneyHandler.h"
#include "heroes/ArenaClaimActiveHeroes.h"
#include "services/MyAdsManager.h"
#include "services/MyAnalyticsManager.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/waves/WaveUI.h"
#include "ui/windows/LosingWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using Brackenfold::Scripts::MyAds::MyAdsManager;
using Brackenfold::Scripts::MyAnalytics::MyAnalyticsManager;

struct RunEnd {
    std::string lines; // the bot's level lines, its summary and the state digest
    uint64_t hash = 0;
};

// Boots the shipped game in a fresh world of `seed` on a store in memory; `beforeBoot` runs
// once the assets are in, before the boot scene opens.
void Boot(testing_support::HeadlessWorld& w,
          const std::function<void(engine::World&)>& beforeBoot = {}) {
    engine::World& world = w.world();
    engine::Prefs::Install(world, engine::Prefs::InMemory());
    ASSERT_TRUE(app::LoadGame(world, HEROGATE_ASSETS_DIR));
    if (beforeBoot) beforeBoot(world);
    ASSERT_TRUE(app::LoadBootScene(world));
    w.Step(app::kBootFrames, app::kHeadlessFrame);
}

RunEnd PlayLevels(uint64_t seed, int levels,
                  const std::function<void(engine::World&)>& beforeBoot = {}) {
    testing_support::HeadlessWorld w(seed);
    Boot(w, beforeBoot);
    app::Options options;
    options.headless = options.autoplay = true;
    options.levels = levels;
    options.seed = seed;
    RunEnd end;
    std::FILE* f = std::tmpfile();
    EXPECT_EQ(app::PlayLevels(w.world(), options, f), 0);
    std::rewind(f);
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), f))
        end.lines.append(buf.data(), n);
    std::fclose(f);
    end.hash = engine::HashWorldState(w.world());
    return end;
}

// A world that wins a few levels, then lets its gate fall and ends in the second chance.
void PlayAndEndInTheSecondChance(uint64_t seed) {
    testing_support::HeadlessWorld w(seed);
    Boot(w);
    engine::World& world = w.world();
    LevelManager* levels = world.FindObjectOfType<LevelManager>();
    ASSERT_TRUE(levels);
    app::AutoplayBot bot(world, seed);
    for (int i = 0; i < 60 * 60 && !levels->CurrentLevel(); ++i)
        w.Step(1, app::kHeadlessFrame);
    for (int i = 0; i < 60 * 60; ++i) {
        bot.Update();
        w.Step(1, app::kHeadlessFrame);
    }
    ASSERT_TRUE(levels->CurrentLevel());
    auto* gate = levels->CurrentLevel()
                     ->entity()
                     .GetComponentInChildren<My::Characters::Enemy::GateHealth>();
    ASSERT_TRUE(gate);
    gate->CountingGate()->TakeDamage(1e6f);
    w.Step(30, app::kHeadlessFrame);
    ASSERT_TRUE(UI::LosingWindow::FakeLost) << "the world ends in the second chance";
    EXPECT_GT(MyAnalyticsManager::_totalLevelStartCounter, 1);
}

TEST(WorldAfterWorld, ASeededRunEndsAlikeAfterAWorldThatEndedAnyWay) {
    const RunEnd first = PlayLevels(4, 2);
    ASSERT_THAT(first.lines, testing::HasSubstr("autoplay: 2 levels"));

    PlayAndEndInTheSecondChance(9);
    const RunEnd afterAFall = PlayLevels(4, 2);
    EXPECT_EQ(afterAFall.lines, first.lines);
    EXPECT_EQ(afterAFall.hash, first.hash);

    // Straight after a world that played the same run.
    const RunEnd again = PlayLevels(4, 2);
    EXPECT_EQ(again.lines, first.lines);
    EXPECT_EQ(again.hash, first.hash);
}

TEST(WorldAfterWorld, EveryGameStaticIsBackAtItsDefaultInTheNextWorld) {
    PlayAndEndInTheSecondChance(9);
    testing_support::HeadlessWorld next(9);
    EXPECT_FALSE(UI::LosingWindow::FakeLost);
    EXPECT_EQ(UI::LosingWindow::OnFakeLoose.Count(), 0u);
    EXPECT_TRUE(My::UI::WaveUI::firstLoad);
    EXPECT_FALSE(My::UI::WaveUI::instance);
    EXPECT_TRUE(ArenaClaimActiveHeroes::superHeroPoolings.empty());
    EXPECT_FALSE(MyAnalyticsManager::_instance);
    EXPECT_EQ(MyAnalyticsManager::_totalLevelStartCounter, 1);
    EXPECT_EQ(MyAnalyticsManager::_totalUniqueLevelsCount, 2147483647);
    EXPECT_EQ(MyAnalyticsManager::_levelCurrentName, "");
    EXPECT_EQ(MyAnalyticsManager::OnLevelStart.Count(), 1u) << "its do-nothing listener";
    EXPECT_FALSE(MyAdsManager::Instance);
    EXPECT_FALSE(MyAdsManager::_interstitialTimerOver);
    EXPECT_EQ(MyAdsManager::OnRewardedLoaded.Count(), 1u) << "its do-nothing listener";
}

// The comparison above would see a static that outlived its world: a coin balance carried in
// from an earlier world is stored at the first win and changes the digest.
TEST(WorldAfterWorld, ABalanceLeftFromAnEarlierWorldWouldShowInTheDigest) {
    const RunEnd clean = PlayLevels(4, 2);
    const RunEnd leaked = PlayLevels(4, 2, [](engine::World&) { MoneyHandler::AddMoney(250); });
    EXPECT_NE(leaked.hash, clean.hash);
}

} // namespace
