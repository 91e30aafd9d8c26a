// The effects of the field, each on the event it belongs to: a gate hit shakes the view (and
// never the camera the framing places), a merge bursts and pops the new hero, a launched hero
// trails, a won level rains confetti in front of everything and reward coins sparkle.
#include "tests/effects/EffectsFixture.h"

#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "framework/MoneyHandler.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroMerger.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "ui/coins/FlyMoneyView.h"

using namespace effects_test;
using My::Characters::Hero::SingleSuperhero;

namespace {

TEST_F(EffectsTest, AGateHitShakesTheViewButNeverMovesTheCamera) {
    BootLevel();
    auto& shake = Find<Effects::CameraShake>();
    ASSERT_TRUE(StepUntil([&] { return Gun().CanShoot; }, 8.0));
    engine::Camera& cam = MainCam();
    // Read once the gun is ready; every later check of the camera's place compares with this
    // exactly.
    const engine::Vec3 placed = cam.transform().position();
    const float full = Gate().health();
    bool steady = true;
    // The predicate does the checking as well as the waiting. On each look before the first loss
    // of gate health the offset must be zero; on the look that finds the loss it returns before
    // testing the offset, since the shake may already have begun.
    ASSERT_TRUE(StepUntil(
        [&] {
            if (Gate().health() < full) return true;
            steady = steady && cam.viewOffset == engine::Vec3(0);
            return false;
        },
        90.0))
        << "no enemy shot the gate";
    EXPECT_TRUE(steady) << "the view shook before the gate was hit";
    EXPECT_TRUE(shake.shaking());
    EXPECT_GT(glm::length(cam.viewOffset), 0);
    // The small allowance covers rounding in the vector's length, not a larger shake.
    EXPECT_LE(glm::length(cam.viewOffset), shake.amplitude + 1e-5f);
    float most = 0;
    // Runs until the effect itself says it is over, so the test follows whatever duration is set.
    // The largest offset is kept because a single frame of a shake may happen to pass near zero.
    while (shake.shaking()) {
        EXPECT_EQ(cam.transform().position(), placed) << "the framing's placement moved";
        most = std::max(most, glm::length(cam.viewOffset));
        Step(1, kFrame);
    }
    EXPECT_GT(most, 0);
    EXPECT_EQ(cam.viewOffset, engine::Vec3(0)) << "the view settles back";
    EXPECT_EQ(cam.transform().position(), placed);
}

TEST_F(EffectsTest, AMergeBurstsInTheHerosColourAndPopsWhatItShows) {
    BootLevel();
    ASSERT_TRUE(StepUntil([&] { return Gun().CanShoot; }, 8.0));
    auto& effects = Find<Effects::MergeEffects>();
    auto& merger =
        world().assets().Get<My::Scriptables::Managers::SuperHeroMerger>("SuperHeroMerger");
    auto& rookies =
        world().assets().Get<My::Scriptables::Pooling::SuperHeroPooling_SO>("RookieHeroes");
    engine::ParticleSystem& burst = *effects.burst;
    // The burst system may already hold particles, so the check after the merge is on the
    // increase.
    const size_t before = burst.particleCount();

    const engine::Vec3 where = Gate().transform().position() + engine::Vec3(0, 0.5f, 6);
    merger.Merge(where, engine::IdentityQuat(), &rookies, engine::Vec3(0),
                 &world().assets().Get<engine::Material>("HeroRed"));
    SingleSuperhero* hero = merger.lastMerged().Get();
    ASSERT_NE(hero, nullptr);
    // No frame runs between the merge and this count, so nothing has had time to die and the total
    // can be exact.
    ASSERT_EQ(burst.particleCount(), before + size_t(effects.burstCount + effects.sparkCount));
    const engine::Color body = hero->superHeroBullet->meshRenderer->drawColor();
    int inColour = 0;
    for (const engine::Particle& p : burst.particles())
        if (p.color == body && glm::length(p.position - where) < 1.5f) ++inColour;
    // The particles in the hero's colour near the merge point must be exactly the burst's share;
    // the sparks make up the rest of the total and must not match.
    EXPECT_EQ(inColour, effects.burstCount);

    // It swells past its size while it grows in, then shows exactly as the merge left it.
    float most = 1;
    // The swell is brief and gone by the end, so the scale is sampled on every frame and the
    // largest value kept, starting from the resting scale of 1.
    for (double t = 0; t < effects.popSeconds; t += kFrame) {
        Step(1, kFrame);
        for (engine::MeshRenderer* r : Renderers(hero->entity()))
            most = std::max(most, r->displayScale);
    }
    // Frames may fall either side of the peak, so four fifths of the swell is enough: a popScale
    // of 0.25 would have to pass 1.2.
    EXPECT_GT(most, 1 + effects.popScale * 0.8f);
    // Adding up frame times may stop slightly short of the pop's end; two more frames carry it
    // past.
    Step(2, kFrame);
    for (engine::MeshRenderer* r : Renderers(hero->entity()))
        EXPECT_EQ(r->displayScale, 1);
    EXPECT_EQ(effects.popping(), 0u);
    // The pop works on the renderers' displayScale, while the merge grows the transform, so the
    // two are checked apart.
    EXPECT_EQ(hero->transform().localScale(), engine::Vec3(1)) << "the merge's own growth";
}

TEST_F(EffectsTest, ALaunchedHeroTrailsUntilItSettles) {
    BootLevel();
    auto& trails = Find<Effects::LaunchTrails>();
    engine::ParticleSystem& dots = *trails.trail;
    ASSERT_TRUE(StepUntil([&] { return Gun().CanShoot; }, 8.0));
    EXPECT_EQ(trails.trailing(), 0) << "the hero on the gun does not trail";
    // The hero, its colour and its starting point are all taken before firing, while the gun still
    // holds the hero about to leave and it has not moved.
    SingleSuperhero& hero = *Gun().hero;
    const engine::Color body = hero.superHeroBullet->meshRenderer->drawColor();
    const engine::Vec3 muzzle = hero.transform().position();
    Fire();
    EXPECT_EQ(trails.trailing(), 1);
    StepSeconds(0.3);
    ASSERT_GT(dots.particleCount(), 3u);
    for (const engine::Particle& p : dots.particles()) {
        EXPECT_EQ(p.color, body);
        // Behind the hero, between where it left and where it is.
        EXPECT_LT(glm::length(p.position - muzzle),
                  glm::length(hero.transform().position() - muzzle) + 0.5f);
    }
    // The half second on top of maxSeconds is slack for the stepping; a trail that outlived its
    // limit would fail here.
    ASSERT_TRUE(StepUntil([&] { return trails.trailing() == 0; }, trails.maxSeconds + 0.5));
    // Gives the dots already out time to fade. An empty system then also shows that no new ones
    // were added.
    StepSeconds(1.0);
    EXPECT_EQ(dots.particleCount(), 0u) << "a hero at rest leaves no more";
}

TEST_F(EffectsTest, AWinRainsConfettiInFrontAndRewardCoinsSparkle) {
    BootLevel();
    auto& confetti = Find<Effects::WinConfetti>();
    auto& sparkle = Find<Effects::CoinSparkle>();
    engine::ParticleSystem& pieces = *confetti.confetti;
    engine::ParticleSystem& sparks = *sparkle.sparkle;
    ASSERT_TRUE(pieces.overUi && sparks.overUi) << "both show over the windows";
    ASSERT_TRUE(StepUntil([&] { return Gun().CanShoot; }, 8.0));
    EXPECT_EQ(pieces.particleCount(), 0u);

    Front().Win();
    EXPECT_TRUE(confetti.raining());
    Step(1, kFrame);
    // At least the burst, not exactly, because the frame just run may have added more pieces as
    // the rain goes on.
    ASSERT_GE(pieces.particleCount(), size_t(confetti.burst));
    const engine::Camera& cam = MainCam();
    for (const engine::Particle& p : pieces.particles()) {
        const engine::Vec3 v = cam.WorldToViewportPoint(p.position);
        // In viewport coordinates z is the distance in front of the camera, and y runs from 0 at
        // the bottom to 1 at the top.
        EXPECT_NEAR(v.z, confetti.distance, 0.5f);
        EXPECT_GT(v.y, 0.9f) << "it starts along the top";
    }
    StepSeconds(1.0);
    double lowest = 1;
    // The search starts at 1, the top edge, so pieces above the view cannot raise the result.
    for (const engine::Particle& p : pieces.particles())
        lowest = std::min<double>(lowest, cam.WorldToViewportPoint(p.position).y);
    EXPECT_LT(lowest, 0.9) << "and falls";

    // The reward's coins, as the victory window counts them in.
    StepSeconds(1.0);
    auto* view = world().activeScene().FindEntity("Coin Reward")->GetComponent<UI::FlyMoneyView>();
    ASSERT_TRUE(view->isActiveAndEnabled());
    // Taken just before the money is added, so the wait below ends on the first new sparks.
    const size_t quiet = sparks.particleCount();
    MoneyHandler::AddMoney(30);
    ASSERT_TRUE(StepUntil([&] { return sparks.particleCount() > quiet; }, 2.0));
    // Just out, they are all on the counter's coin icon.
    const engine::Rect icon =
        view->endFlyPoint()->GetComponent<engine::RectTransform>()->screenRect();
    int onIcon = 0;
    for (const engine::Particle& p : sparks.particles()) {
        const engine::Vec3 s = cam.WorldToScreenPoint(p.position);
        // Both the particle and the icon are in screen pixels. The comparison is added as 0 or 1,
        // and a point on the icon's edge counts as inside.
        onIcon += s.x >= icon.x && s.x <= icon.x + icon.width && s.y >= icon.y &&
                  s.y <= icon.y + icon.height;
    }
    // More than one coin may land in the same step, so perCoin is the least to expect.
    EXPECT_GE(onIcon, sparkle.perCoin);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

} // namespace
