// Every authored level of the shipped list, played headless by the autoplay bot through the
// player's inputs: each one can be won, later ones make the enemies reach the gate, and the
// hardest can be lost. Also what every level is built from: a baked ground, a gate with its bar,
// a gun, spawn points with targets, waves, and a theme that places the main camera and light.
#include "tests/support/ScenarioFixture.h"

#include "app/AutoplayBot.h"
#include "enemies/EnemySpawnPoint.h"
#include "enemies/EnemyWavesManager.h"
#include "enemies/IEnemyWave.h"
#include "engine/core/Template.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "flow/ChangeSettingsOnStart.h"
#include "flow/LevelContainer.h"
#include "flow/MainCamera.h"
#include "flow/WorldLight.h"
#include "framework/Statistics.h"
#include "heroes/SimpleShootBehaviour.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

using testing_support::ScenarioTest;

namespace {

using My::Gameplay::Waves::EnemySpawnPoint;
using My::Gameplay::Waves::EnemyWavesManager;

// The longest a level may take, windows and second chances included.
constexpr double kLevelCap = 150.0;

enum class Outcome { Won, Lost, Unfinished };

const char* Name(Outcome o) {
    switch (o) {
    case Outcome::Won:
        return "won";
    case Outcome::Lost:
        return "lost";
    case Outcome::Unfinished:
        return "unfinished";
    }
    return "?";
}

struct Played {
    Outcome outcome = Outcome::Unfinished;
    float lowestGate = 0; // the lowest the gate stood, before any second chance refilled it
    float gateMax = 0;
    int falls = 0; // times the gate fell and the second chance opened
};

class AuthoredLevels : public ScenarioTest {
protected:
    // Boots the game at list entry `index`, as a player whose progress stands there.
    void BootAt(int index) {
        Statistics::SetCurrentLevelNumber(index);
        Statistics::SetPlayerLevel(index + 1);
        Boot();
    }
    int LevelCount() { return static_cast<int>(levels().Levels().size()); }

    // Lets the bot play the level that is up until it is won or lost.
    Played PlayWithBot(uint64_t seed) {
        app::AutoplayBot bot(world(), seed);
        Played p;
        bool won = false, lost = false;
        levels().OnLevelCompleted.Add([&] { won = true; });
        levels().OnLevelNotPassed.Add([&] { lost = true; });
        p.gateMax = Gate().health();
        p.lowestGate = p.gateMax;
        bool fallen = false;
        const double end = Now() + kLevelCap;
        while (Now() < end && !won && !lost) {
            bot.Update();
            Step(1, kFrame);
            if (won || lost) break;
            p.lowestGate = std::min(p.lowestGate, Gate().health());
            if (UI::LosingWindow::FakeLost && !fallen) ++p.falls;
            fallen = UI::LosingWindow::FakeLost;
        }
        p.outcome = won ? Outcome::Won : lost ? Outcome::Lost : Outcome::Unfinished;
        return p;
    }
};

TEST_F(AuthoredLevels, EveryLevelHasItsGroundGateGunSpawnPointsWavesAndTheme) {
    Boot();
    const int count = LevelCount();
    ASSERT_GE(count, 6);
    std::set<LevelName> themes;
    WorldLight& light = *WorldLight::instance;
    engine::Entity& camera = MainCamera::instanceCamera->entity();
    for (int i = 0; i < count; ++i) {
        levels().LoadLevel(i);
        Step(2, kFrame);
        engine::Entity& root = LevelRoot();
        SCOPED_TRACE(root.name());

        auto* surface = root.GetComponent<engine::NavMeshSurface>();
        ASSERT_NE(surface, nullptr);
        EXPECT_TRUE(surface->baked()) << surface->Describe();

        GateHealth& gate = Gate();
        auto* bar = gate.entity().GetComponentInChildren<engine::Slider>();
        ASSERT_NE(bar, nullptr) << "the gate shows its health";
        EXPECT_EQ(bar->maxValue(), gate._health);
        EXPECT_GT(gate._health, 0.0f);

        EXPECT_NE(root.GetComponentInChildren<
                      My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour>(),
                  nullptr);

        std::vector<EnemySpawnPoint*> points;
        root.GetComponentsInChildren(points);
        EXPECT_FALSE(points.empty());
        for (EnemySpawnPoint* p : points)
            EXPECT_TRUE(p->enemyTarget) << p->entityName() << " has somewhere to send enemies";

        auto* waves = root.GetComponentInChildren<EnemyWavesManager>();
        ASSERT_NE(waves, nullptr);
        EXPECT_FALSE(waves->enemyWaves.empty());
        int sum = 0;
        for (const auto& w : waves->enemyWaves)
            sum += w->enemiesCount;
        EXPECT_EQ(waves->maxEnemies, sum) << "the bar's length is the waves' enemy total";

        // The theme turns the game's own camera and moves the light to the theme's last entries.
        auto* theme = root.GetComponentInChildren<ChangeSettingsOnStart>();
        ASSERT_NE(theme, nullptr);
        themes.insert(theme->levelName);
        EXPECT_EQ(theme->cam.Get(), &camera);
        const CameraSettings* cs = nullptr;
        for (const CameraSettings& s : light.cameraSettings)
            if (s.levelName == theme->levelName) cs = &s;
        ASSERT_NE(cs, nullptr) << "the theme has a camera placement";
        // The framing keeps the theme's turn and picks the distance for the screen.
        EXPECT_LT(glm::angle(camera.transform().rotation() *
                             glm::inverse(engine::QuatFromEuler(cs->rotaion))),
                  1e-3f);
        const LightSettings* ls = nullptr;
        for (const LightSettings& s : light.lightSettings)
            if (s.levelName == theme->levelName) ls = &s;
        ASSERT_NE(ls, nullptr) << "the theme has a light placement";
        EXPECT_LT(glm::distance(light.transform().position(), ls->position), 1e-3f);
    }
    EXPECT_EQ(themes.size(), 3u) << "all three themes are played";
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

// One authored level played by the bot with one seed.
struct LevelCase {
    int index;
    uint64_t seed;
    Outcome expected;
    bool gateHit; // the enemies get to shoot at the gate at least once
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level index " << c.index << ", seed " << c.seed << ", " << Name(c.expected);
}

class BotPlaysALevel : public AuthoredLevels, public testing::WithParamInterface<LevelCase> {};

TEST_P(BotPlaysALevel, ToItsOutcome) {
    const LevelCase& c = GetParam();
    BootAt(c.index);
    ASSERT_EQ(levels().CurrentLevel()->entity().name(), "Level " + std::to_string(c.index + 1));
    const Played p = PlayWithBot(c.seed);
    EXPECT_EQ(Name(p.outcome), std::string(Name(c.expected)))
        << "gate at its lowest " << p.lowestGate << "/" << p.gateMax << ", fell " << p.falls
        << " times";
    if (c.gateHit) {
        EXPECT_LT(p.lowestGate, p.gateMax) << "the enemies never reached the gate";
    }
    if (c.expected == Outcome::Lost) {
        EXPECT_GE(p.falls, 1);
    }
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

TEST_F(AuthoredLevels, LeftUndefendedTheHardestLevelBringsTheGateDownAndGivingUpLosesIt) {
    Boot();
    levels().LoadLevel(LevelCount() - 1);
    Step(2, kFrame);
    bool won = false, lost = false;
    levels().OnLevelCompleted.Add([&] { won = true; });
    levels().OnLevelNotPassed.Add([&] { lost = true; });
    ASSERT_TRUE(StepUntil([&] { return UI::LosingWindow::FakeLost.get(); }, kLevelCap))
        << "the gate still stands at " << Gate().health();
    world().FindObjectOfType<UI::LosingWindow>()->LooseForRealXD();
    ASSERT_TRUE(StepUntil([&] { return lost; }, 3));
    EXPECT_FALSE(won);
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, BotPlaysALevel,
    testing::Values(LevelCase{0, 1, Outcome::Won, false}, LevelCase{1, 1, Outcome::Won, false},
                    LevelCase{2, 1, Outcome::Won, true}, LevelCase{3, 1, Outcome::Won, true},
                    LevelCase{4, 2, Outcome::Won, true}, LevelCase{5, 1, Outcome::Won, true}),
    [](const testing::TestParamInfo<LevelCase>& info) {
        return "Index" + std::to_string(info.param.index) + "Seed" +
               std::to_string(info.param.seed) + Name(info.param.expected);
    });

} // namespace

namespace {

// The losing window's buttons pop in only after the window has faded in and taken touches, so
// the first tap the bot makes can land on a button that has no size yet. The bot must keep
// tapping its choice until the second chance closes, or the level sits paused until it times out.
TEST_F(AuthoredLevels, TheBotAnswersASecondChanceWhoseButtonsAreStillPoppingIn) {
    Boot();
    levels().LoadLevel(LevelCount() - 1);
    Step(2, kFrame);
    ASSERT_TRUE(StepUntil([&] { return UI::LosingWindow::FakeLost.get(); }, kLevelCap))
        << "the gate still stands at " << Gate().health();
    app::AutoplayBot bot(world(), 1);
    const double end = Now() + 5.0;
    while (Now() < end && UI::LosingWindow::FakeLost) {
        bot.Update();
        Step(1, kFrame);
    }
    EXPECT_FALSE(UI::LosingWindow::FakeLost) << "the second chance is still open";
    EXPECT_THAT(Errors(), testing::IsEmpty());
}

} // namespace
