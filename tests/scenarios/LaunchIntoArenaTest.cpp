// Every shipped level, played through the player's inputs: a hero launched straight ahead or at
// either turn limit of the gun crosses the gate line within a moment of the release and comes to
// rest on the arena's ground, in front of the gate.
#include "tests/support/ScenarioFixture.h"

#include "enemies/EnemySpawnPoint.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "flow/LevelContainer.h"
#include "framework/Statistics.h"
#include "heroes/LevelArena.h"
#include "heroes/SimpleGunRotateBehaviour.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

using My::Characters::Hero::SingleSuperhero;
using My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour;
using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
using testing_support::ScenarioTest;

namespace {

// One row per shipped level; the count is checked against the level list below.
constexpr int kShippedLevels = 6;
constexpr double kCrossWithin = 1.5; // seconds after the release
constexpr double kRestWithin = 10.0;
constexpr float kAtRest = 0.15f; // metres per second
constexpr double kRestFor = 0.5;

struct Aim {
    const char* name;
    float turn; // fraction of the gun's turn limit
};
constexpr Aim kAims[] = {{"straight", 0.0f}, {"left limit", -1.0f}, {"right limit", 1.0f}};

class LaunchIntoArena : public ScenarioTest,
                        public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    void BootAt(int index) {
        Statistics::SetCurrentLevelNumber(index);
        Statistics::SetPlayerLevel(index + 1);
        Boot();
    }
    SimpleShootBehaviour& Gun() { return *world().FindObjectOfType<SimpleShootBehaviour>(); }
    SimpleGunRotateBehaviour& Turner() {
        return *world().FindObjectOfType<SimpleGunRotateBehaviour>();
    }

    // A drag across the lower screen that turns the gun to `yaw`, then the release that fires.
    void DragAndRelease(float yaw) {
        auto& input = world().System<engine::InputSystem>();
        const float w = static_cast<float>(engine::Screen::width());
        const float y = static_cast<float>(engine::Screen::height()) * 0.35f;
        const float pixels = (yaw - Turner().yRotation()) / Turner().MouseSensitivity;
        input.QueueTouch(0, engine::TouchPhase::Began, {w / 2, y});
        Step(1, kFrame);
        input.QueueTouch(0, engine::TouchPhase::Moved, {w / 2 + pixels, y});
        Step(1, kFrame);
        input.QueueTouch(0, engine::TouchPhase::Ended, {w / 2 + pixels, y});
    }
};

TEST_P(LaunchIntoArena, HeroesFlyPastTheGateAndRestInTheArena) {
    // A fresh level each time: an earlier hero in the way would merge with the next one.
    const auto [index, aimIndex] = GetParam();
    const Aim& aim = kAims[aimIndex];
    BootAt(index);
    const LevelArena arena = LevelArena::Of(LevelRoot());
    ASSERT_TRUE(arena.valid) << "no gate, gun or ground";
    {
        ASSERT_TRUE(StepUntil([&] { return Gun().CanShoot; }, 8.0)) << "the gun never got ready";

        const float yaw = aim.turn * Turner().maxValueToRotate;
        DragAndRelease(yaw);
        engine::Ref<SingleSuperhero> hero = Gun().hero;
        ASSERT_TRUE(hero);
        Step(1, kFrame);
        ASSERT_FALSE(Gun().CanShoot) << "the release launched nothing";
        EXPECT_NEAR(Turner().yRotation(), yaw, 0.5f);

        const double released = Now();
        double crossed = -1;
        auto position = [&] { return hero->transform().position(); };
        StepUntil(
            [&] {
                if (crossed < 0 && arena.InArena(position())) crossed = Now() - released;
                return crossed >= 0;
            },
            kCrossWithin);
        EXPECT_GE(crossed, 0) << "still behind the gate line " << kCrossWithin
                              << " s after the release, at " << Describe(position());

        auto& body = *hero->entity().GetComponent<engine::Rigidbody>();
        // At rest: slow for a while, not just slowed by a bump.
        double slowSince = -1;
        const bool rested = StepUntil(
            [&] {
                if (glm::length(body.velocity()) >= kAtRest)
                    slowSince = -1;
                else if (slowSince < 0)
                    slowSince = Now();
                return slowSince >= 0 && Now() - slowSince > kRestFor;
            },
            kRestWithin);
        EXPECT_TRUE(rested) << "still moving at " << glm::length(body.velocity()) << " m/s";
        EXPECT_TRUE(arena.InArena(position())) << "came to rest at " << Describe(position())
                                               << ", outside the arena " << arena.Describe();
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScenarioTest, EverySpawnPointOpensIntoTheArena) {
    Boot();
    for (int index = 0; index < kShippedLevels; ++index) {
        levels().LoadLevel(index);
        Step(2, kFrame);
        const LevelArena arena = LevelArena::Of(LevelRoot());
        std::vector<My::Gameplay::Waves::EnemySpawnPoint*> spawns;
        LevelRoot().GetComponentsInChildren(spawns);
        EXPECT_FALSE(spawns.empty());
        for (auto* s : spawns)
            EXPECT_TRUE(arena.InArena(s->transform().position()))
                << "level index " << index << ": " << s->entityName() << " at "
                << Describe(s->transform().position()) << " is outside " << arena.Describe();
    }
}

TEST_F(ScenarioTest, EveryShippedLevelHasALaunchRow) {
    Boot();
    EXPECT_EQ(static_cast<int>(levels().Levels().size()), kShippedLevels);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    std::string aim = kAims[std::get<1>(info.param)].name;
    std::replace(aim.begin(), aim.end(), ' ', '_');
    return "Level" + std::to_string(std::get<0>(info.param) + 1) + "_" + aim;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LaunchIntoArena,
                         ::testing::Combine(::testing::Range(0, kShippedLevels),
                                            ::testing::Range(0, 3)),
                         CaseName);

} // namespace
