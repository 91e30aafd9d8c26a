/*
 * Drives a complete gun through simulated input and time, and checks how turning, reloading and
 * shooting depend on each other. The fixture loads the assets, fills one hero pool and spawns the
 * gun from JSON; a test then waits until the gun is ready, queues touches or trigger values, and
 * steps the world. A shot empties the gun, a new hero arrives after the delay, and one further
 * second makes the gun ready again. Timing checks sit slightly before or after the expected
 * moment, since the world moves in whole frames.
 */
#include "engine/core/Entity.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/RecordingHaptics.h"
#include "engine/sdk/SdkBackends.h"
#include "engine/ui/Image.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/GunClaimActiveHeroes.h"
#include "heroes/GunRotate.h"
#include "heroes/GunShoot.h"
#include "heroes/SimpleGunRotateBehaviour.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "services/Vibrations.h"
#include "tests/heroes/HeroTestKit.h"
#include "ui/input/Input_SO.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace heroes_test;
using My::Characters::Hero::SingleSuperhero;
using My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour;
using My::Gameplay::Gun::Bevaviour::Shoot::GunShoot;
using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
using My::Scriptables::Input_SO;
using My::Scriptables::Container::ActiveHerosContainer_SO;

namespace {

// A gun at the origin facing +z with no claimed heroes: its first hero comes 2 seconds after
// it starts (the claiming routine), then `delay` later.
std::string GunTemplate(float delay, int invert = 1, const char* material = "\"@Red\"") {
    // The material is pasted in as raw JSON, which is why the default carries its own quotes and a
    // test can pass a bare null. It sets the colour of the heroes the gun loads, while the claim
    // component keeps its own red. Names with # link parts inside this template, and names with @
    // refer to loaded assets.
    return R"({ "name": "Gun", "components": [
        { "type": "GunClaimActiveHeroes", "id": "claim", "activeHerosContainer": "@Heroes",
          "inputs": "@Input_SO", "material": "@Red", "allHeroes": "@AllKinds" },
        { "type": "SimpleShootBehaviour", "id": "shoot", "inputs": "@Input_SO",
          "pooler": "@PoolA", "shootPosition": "#muzzle", "delay": )" +
           std::to_string(delay) + R"(, "gunClaim": "#claim", "material": )" + material +
           R"(, "progress": "#bar", "indicator": "#indicator", "indicatorMaterial": "@Aim" },
        { "type": "GunShoot", "inputs": "@Input_SO", "shootBehaviour": "#shoot" },
        { "type": "SimpleGunRotateBehaviour", "id": "rotate", "shootBehaviour": "#shoot",
          "Indicator": "#indicator", "invert": )" +
           std::to_string(invert) + R"(, "indicatorMaterial": "@Aim" },
        { "type": "GunRotate", "inputs": "@Input_SO", "rotateBehaviour": "#rotate" },
        { "type": "GunInputSwitcher" } ],
      "children": [
        { "name": "Muzzle", "id": "muzzle", "position": [0, 0.5, 1] },
        { "name": "Indicator", "id": "indicator", "position": [0, 0, 2] },
        { "name": "Reload Bar", "id": "bar", "components": [ { "type": "Image" } ] } ] })";
}

// Holds one spawned gun and the times at which it raised OnAfterShoot. The accessors dereference
// what they find without a check, so those that reach into the gun may be used only after Build.
class Gun : public testing_support::HeadlessTest {
protected:
    Ref<Entity> gun;
    std::vector<double> afterShoot;

    void SetUp() override {
        // Preferences live in memory, so no claimed count carries over from another test and the
        // gun starts with nobody claimed.
        Prefs::Install(world(), Prefs::InMemory());
        world().assets().LoadFolder(std::string(HEROGATE_ASSETS_DIR) + "/input");
        world().assets().LoadText("Aim", R"({ "type": "Material", "color": [1, 1, 1, 0] })");
        LoadBulletAssets(world().assets());
        LoadHeroAssets(world().assets());
        // Without gravity a launched hero keeps the velocity the shot gave it, which lets the
        // tests compare it with a plain quotient.
        world().System<PhysicsWorld>().SetGravity({0, 0, 0});
        Pool().Spawn(5, &world().CreateEntity("Heroes Home"));
    }
    void Build(const std::string& json) {
        world().assets().LoadText("GunUnderTest", json);
        gun = headless.Spawn("GunUnderTest", json);
        // Attached after spawning, which is early enough: the first event comes two seconds later,
        // when the claim ends.
        Shooter().OnAfterShoot.listeners.Add([this] { afterShoot.push_back(headless.now()); });
    }
    SimpleShootBehaviour& Shooter() { return *gun->GetComponent<SimpleShootBehaviour>(); }
    SimpleGunRotateBehaviour& Turner() { return *gun->GetComponent<SimpleGunRotateBehaviour>(); }
    Entity& Indicator() { return *gun->FindChild("Indicator"); }
    Image& Bar() { return *gun->FindChild("Reload Bar")->GetComponent<Image>(); }
    Input_SO& Inputs() { return world().assets().Get<Input_SO>("Input_SO"); }
    My::Scriptables::Pooling::SuperHeroPooling_SO& Pool() {
        return world().assets().Get<My::Scriptables::Pooling::SuperHeroPooling_SO>("PoolA");
    }
    ActiveHerosContainer_SO& Live() {
        return world().assets().Get<ActiveHerosContainer_SO>("Heroes");
    }
    InputSystem& input() { return world().System<InputSystem>(); }
    sdk::RecordingHaptics& haptics() {
        return sdk::SdkBackends::Of(world()).HapticsAs<sdk::RecordingHaptics>();
    }
    static Rigidbody& Body(SingleSuperhero& h) { return *h.superHeroBullet->rigidbodyComponent; }

    // Until the gun holds its first hero and is ready (the claim, `delay`, one second).
    void UntilReady() {
        // The bound of 1800 steps ends the wait when a gun never gets ready, so the test fails
        // instead of hanging.
        for (int i = 0; i < 60 * 30 && !Shooter().CanShoot; ++i)
            Step();
        // A failed ASSERT leaves this helper but not the calling test, which then carries on with
        // a gun that is not ready.
        ASSERT_TRUE(Shooter().CanShoot);
    }
    // The shot belongs to letting go, not to pulling. Press and release get a frame each, so the
    // launch happens in the second step.
    void Release() {
        input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
        Step();
        input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
        Step();
    }
    // Began and Moved are handled in one step and Ended in the next, so a drag costs two frames.
    // In these tests one unit of movement turns the gun by 0.2 degrees: a drag of 150 gives 30.
    void Drag(float dx) {
        input().QueueTouch(0, TouchPhase::Began, {300, 900});
        input().QueueTouch(0, TouchPhase::Moved, {300 + dx, 900});
        Step();
        input().QueueTouch(0, TouchPhase::Ended, {300 + dx, 900});
        Step();
    }
    // Degrees about the vertical axis, within (-180, 180].
    static float Yaw(const Quat& q) {
        // Euler angles may come back as 320 where a test expects -40; whole turns are taken off or
        // added until the value fits the range.
        float y = EulerFromQuat(q).y;
        while (y > 180)
            y -= 360;
        while (y <= -180)
            y += 360;
        return y;
    }
    // Counts shots by the force that a launch writes to the log, so it relies on the gun launching
    // with 20000.
    int Launches() { return static_cast<int>(log().Count("20000")); }
};

// --- turning ----------------------------------------------------------------------------------

TEST_F(Gun, ADragTurnsTheLoadedHeroWithinNinetyDegreesAndKeepsTheAngle) {
    Build(GunTemplate(0.5f));
    UntilReady();
    SingleSuperhero& hero = *Shooter().hero;
    Drag(600);
    EXPECT_NEAR(Turner().yRotation(), 90.0f, 1e-4f) << "clamped, not 120";
    EXPECT_NEAR(Yaw(hero.transform().localRotation()), 90.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(Indicator().transform().rotation(), hero.transform().rotation()), 1.0f,
                1e-5f)
        << "the indicator follows the hero";
    // The turn continues from the clamped value: 90 - 20 = 70. Had the full 120 been kept, this
    // drag would have ended at 100 and been clamped to 90 again.
    Drag(-100);
    EXPECT_NEAR(Turner().yRotation(), 70.0f, 1e-4f);
    Step();
    EXPECT_NEAR(Yaw(hero.transform().rotation()), 70.0f, 1e-3f);
}

struct InvertCase {
    int invert;
    float yaw;
};

class GunInvert : public Gun, public testing::WithParamInterface<InvertCase> {};

// The factor multiplies the 30 degrees of a 150 drag, so -1 mirrors the turn and 0 switches it
// off.
TEST_P(GunInvert, InvertScalesTheTurn) {
    Build(GunTemplate(0.5f, GetParam().invert));
    UntilReady();
    Drag(150);
    EXPECT_NEAR(Turner().yRotation(), GetParam().yaw, 1e-4f);
    EXPECT_NEAR(Yaw(Shooter().hero->transform().rotation()), GetParam().yaw, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Signs, GunInvert,
                         testing::Values(InvertCase{1, 30}, InvertCase{-1, -30}, InvertCase{0, 0}));

TEST_F(Gun, AMovementWithoutAHeroStillCountsForTheNextOne) {
    Build(GunTemplate(0.5f));
    // Input stays off until a reload has finished, so it is enabled by hand to let a drag through
    // before the first hero.
    Inputs().Enable();
    Drag(100);
    EXPECT_NEAR(Turner().yRotation(), 20.0f, 1e-4f);
    UntilReady();
    EXPECT_NEAR(Yaw(Shooter().hero->transform().rotation()), 0.0f, 1e-3f)
        << "nothing turned the indicator yet";
    // The earlier 20 degrees were stored but not applied. This drag adds 10, and the hero jumps to
    // the sum of 30.
    Drag(50);
    EXPECT_NEAR(Yaw(Shooter().hero->transform().rotation()), 30.0f, 1e-3f);
}

// --- the reload -------------------------------------------------------------------------------

TEST_F(Gun, TheFirstReloadStartsWhenTheClaimEndsAndRaisesOnAfterShoot) {
    Build(GunTemplate(0.5f));
    // Timeline for a delay of 0.5: the claim ends at 2.0, the hero arrives at 2.5, and the gun is
    // ready about a second after that. The checks are made at 1.9, 2.1, 2.6 and 3.6.
    StepSeconds(1.9);
    EXPECT_TRUE(afterShoot.empty());
    EXPECT_FALSE(Shooter().hero);
    StepSeconds(0.2);
    ASSERT_EQ(afterShoot.size(), 1u) << "raised although nothing was fired";
    EXPECT_NEAR(afterShoot[0], 2.0, 0.02);
    EXPECT_FALSE(Shooter().hero) << "the hero comes `delay` later";
    StepSeconds(0.5);
    ASSERT_TRUE(Shooter().hero);
    SingleSuperhero& hero = *Shooter().hero;
    // A loaded hero counts as merging, which keeps others from merging with it while it is held.
    // Gravity off and frozen constraints stop physics from moving it, and its attack waits until
    // after a shot.
    EXPECT_TRUE(hero.IsMerging);
    EXPECT_FALSE(Body(hero).useGravity());
    EXPECT_EQ(Body(hero).constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(hero.superHeroBullet->attackClosetEnemy->enabled());
    EXPECT_FALSE(Shooter().CanShoot);
    EXPECT_FALSE(Inputs().inputs->Gameplay().enabled());
    StepSeconds(1.0);
    EXPECT_TRUE(Shooter().CanShoot);
    EXPECT_TRUE(Inputs().inputs->Gameplay().enabled()) << "the reload switches input on";
}

TEST_F(Gun, AShotLaunchesTheHeroAlongItsFacingAndStartsItsAttackAfterTheDelay) {
    Build(GunTemplate(0.5f));
    UntilReady();
    Drag(450); // +90: toward +x
    // Bound to the hero itself, so it still means the launched one after the gun has loaded the
    // next.
    SingleSuperhero& hero = *Shooter().hero;
    // Cleared so that the comparison below sees the calls of this shot alone.
    haptics().Clear();
    Release();
    EXPECT_EQ(Launches(), 1);
    EXPECT_FALSE(hero.IsMerging) << "free to merge from now on";
    EXPECT_TRUE(Body(hero).useGravity());
    EXPECT_EQ(Body(hero).constraints(), RigidbodyConstraints::None);
    EXPECT_THAT(haptics().calls(), testing::ElementsAre(sdk::HapticCall::Haptic(
                                       sdk::HapticType::LightImpact,
                                       My::Scriptables::Container::Vibrations::kOptions)));
    EXPECT_EQ(Bar().fillAmount(), 0.0f);
    // One event comes from the first reload and one from this shot.
    ASSERT_EQ(afterShoot.size(), 2u);
    // 20000 × 0.02 ÷ 10 along +x
    EXPECT_NEAR(Body(hero).velocity().x, 40.0f, 0.5f);
    EXPECT_NEAR(Body(hero).velocity().z, 0.0f, 0.5f);
    EXPECT_FALSE(hero.superHeroBullet->attackClosetEnemy->enabled());

    // The end of the delay does two things: the launched hero may attack, and the next one is
    // loaded. The bar starts to fill from there and takes one second.
    StepSeconds(0.5);
    EXPECT_TRUE(hero.superHeroBullet->attackClosetEnemy->enabled());
    ASSERT_TRUE(Shooter().hero);
    EXPECT_NE(Shooter().hero.Get(), &hero) << "a new hero is loaded";
    Step();
    EXPECT_GT(Bar().fillAmount(), 0.0f);
    EXPECT_LT(Bar().fillAmount(), 0.2f);
    StepSeconds(1.0);
    EXPECT_NEAR(Bar().fillAmount(), 1.0f, 1e-5f);
    EXPECT_TRUE(Shooter().CanShoot);
}

TEST_F(Gun, TwoReleasesInOneFrameLaunchOneHero) {
    Build(GunTemplate(0.5f));
    UntilReady();
    // Two full pulls are queued before a single step. The first release clears CanShoot, so the
    // second finds the gun not ready.
    for (float v : {1.0f, 0.0f, 1.0f, 0.0f})
        input().QueueValue("<Gamepad>/rightTrigger", v);
    Step();
    EXPECT_EQ(Launches(), 1);
    EXPECT_EQ(afterShoot.size(), 2u);
    // The launched hero is still the only live one, because its successor arrives after the delay.
    EXPECT_EQ(Live().activeHeroes.size(), 1u);
}

TEST_F(Gun, AReleaseDuringTheDelayDoesNothingWhileTheLaunchedHeroFollowsTheAim) {
    Build(GunTemplate(0.5f));
    UntilReady();
    SingleSuperhero& launched = *Shooter().hero;
    Release();
    Step(3);
    // Turns the indicator directly, without input. Until the delay ends, the gun still applies the
    // aim to the hero it has launched.
    Indicator().transform().SetRotation(QuatFromEuler({0, -40, 0}));
    Release();
    EXPECT_EQ(Launches(), 1);
    EXPECT_NEAR(Yaw(launched.transform().rotation()), -40.0f, 1e-2f);
    StepSeconds(0.5);
    Indicator().transform().SetRotation(QuatFromEuler({0, 10, 0}));
    Step();
    EXPECT_NEAR(Yaw(launched.transform().rotation()), -40.0f, 1.0f) << "let go of at the delay";
    EXPECT_NEAR(Yaw(Shooter().hero->transform().rotation()), 10.0f, 1e-2f);
}

TEST_F(Gun, WithNoDelayTheNextHeroComesOnTheNextFrameAndRisesAtOnce) {
    Build(GunTemplate(0.0f));
    UntilReady();
    Release(); // the release is the second of these two frames
    // The reference still gets the launched hero, since the next one comes a frame after the
    // release.
    SingleSuperhero& launched = *Shooter().hero;
    Step();
    ASSERT_TRUE(Shooter().hero);
    EXPECT_NE(Shooter().hero.Get(), &launched);
    SingleSuperhero& next = *Shooter().hero;
    EXPECT_EQ(next.heroPooling().Get(), &Pool());
    EXPECT_TRUE(next.IsMerging);
    // With no delay there is no rise either: the hero stands at its final height in its first
    // frame.
    EXPECT_NEAR(next.transform().position().y, 0.5f, 1e-5f);
    StepSeconds(0.95);
    EXPECT_FALSE(Shooter().CanShoot);
    StepSeconds(0.1);
    EXPECT_TRUE(Shooter().CanShoot) << "ready one second after the shot";
}

// Here the delay outlasts the one-second reload. The hero comes 1.5 seconds after the shot and the
// gun is ready at about 2.5, so the check at 2.55 finds it ready with the hero still below 0.5. By
// 3.15 the rise is finished.
TEST_F(Gun, WithADelayAboveOneSecondTheGunIsReadyWhileTheHeroStillRises) {
    Build(GunTemplate(1.5f));
    UntilReady();
    Release();
    StepSeconds(1.55);
    ASSERT_TRUE(Shooter().hero);
    SingleSuperhero& next = *Shooter().hero;
    EXPECT_NEAR(next.transform().position().y, -0.5f, 0.1f) << "placed one below the muzzle";
    StepSeconds(1.0);
    EXPECT_TRUE(Shooter().CanShoot);
    EXPECT_LT(next.transform().position().y, 0.5f - 1e-3f);
    EXPECT_GT(next.transform().position().y, -0.5f);
    StepSeconds(0.6);
    EXPECT_NEAR(next.transform().position().y, 0.5f, 1e-5f);
}

// The muzzle is at (0, 0.5, 1), so the hero starts at y = -0.5. It appears at 2 + 1 = 3 seconds,
// and 3.02 catches it near the bottom of the rise.
TEST_F(Gun, TheNewHeroStartsOneBelowTheMuzzleAndRisesToHalfAUnit) {
    Build(GunTemplate(1.0f));
    StepSeconds(3.02);
    ASSERT_TRUE(Shooter().hero);
    const Vec3 p = Shooter().hero->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    EXPECT_LT(p.y, -0.4f) << "one below the muzzle";
    StepSeconds(1.0);
    EXPECT_NEAR(Shooter().hero->transform().position().y, 0.5f, 1e-5f);
}

TEST_F(Gun, ADisabledGunShootIgnoresReleases) {
    Build(GunTemplate(0.5f));
    UntilReady();
    gun->GetComponent<GunShoot>()->SetEnabled(false);
    Release();
    EXPECT_EQ(Launches(), 0);
    // Disabling the input side leaves the shooting side loaded and ready, so the gun fires again
    // without a new reload once it is enabled.
    EXPECT_TRUE(Shooter().CanShoot);
    gun->GetComponent<GunShoot>()->SetEnabled(true);
    Release();
    EXPECT_EQ(Launches(), 1);
}

TEST_F(Gun, APoolThatRefusesAHeroLeavesTheGunEmptyAndNotReady) {
    // A null material makes PutOff throw; the message ends up in the log and the run continues.
    Build(GunTemplate(0.5f, 1, "null"));
    StepSeconds(4.0);
    EXPECT_FALSE(Shooter().hero);
    EXPECT_FALSE(Shooter().CanShoot);
    EXPECT_TRUE(log().Contains("PoolA null is not sent "));
    // Reloading never got far enough to enable input. Enabling it here lets the release reach the
    // gun, so the missing launch is due to the empty gun.
    Inputs().Enable();
    Release();
    EXPECT_EQ(Launches(), 0);
}

} // namespace
