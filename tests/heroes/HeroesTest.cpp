/*
 * Checks the life of a hero outside the gun: leaving and returning to its pool, merging with an
 * equal, being counted for a claim, being launched, and the portal's colour. Pools, the live list
 * and the merge rule are shared assets, so the tests act on one object and read the effect on
 * another. Taking a hero out also puts it on the live list, and putting it back removes it there.
 * Merging goes through the same route, adding the new hero first and returning the old pair later.
 */
#include "engine/core/Entity.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/RecordingHaptics.h"
#include "engine/sdk/SdkBackends.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/AllHeroes_SO.h"
#include "heroes/HeroPortalColorHandler.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SpawnSuperheroessOnAwake.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroMerger.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "services/Vibrations.h"
#include "tests/heroes/HeroTestKit.h"

#include <gmock/gmock.h>
#include <map>

using namespace engine;
using namespace heroes_test;
using My::Characters::Hero::SingleSuperhero;
using My::Scriptables::Container::ActiveHerosContainer_SO;
using My::Scriptables::Managers::SuperHeroMerger;
using My::Scriptables::Pooling::SuperHeroPooling_SO;
using testing::ElementsAre;

namespace {

// Starts with three pools of three heroes under one home entity, nine children in all, and an
// empty live list. The counts in the tests build on these numbers.
class Heroes : public testing_support::HeadlessTest {
protected:
    Entity* home = nullptr;
    void SetUp() override {
        Prefs::Install(world(), Prefs::InMemory());
        LoadBulletAssets(world().assets());
        LoadHeroAssets(world().assets());
        // Leaves velocities unchanged between steps, so they can be compared with the exact values
        // set or worked out.
        world().System<PhysicsWorld>().SetGravity({0, 0, 0});
        home = &world().CreateEntity("Heroes Home");
        for (const char* p : {"PoolA", "PoolB", "PoolC"})
            Pool(p).Spawn(3, home);
    }
    SuperHeroPooling_SO& Pool(const char* name) {
        return world().assets().Get<SuperHeroPooling_SO>(name);
    }
    ActiveHerosContainer_SO& Live() {
        return world().assets().Get<ActiveHerosContainer_SO>("Heroes");
    }
    SuperHeroMerger& Merger() { return world().assets().Get<SuperHeroMerger>("Merger"); }
    Material* Mat(const char* name) { return world().assets().Find<Material>(name); }
    // Leaves the hero active and on the live list. Taking the third hero from one pool makes that
    // pool grow, which changes its queued count.
    SingleSuperhero& Out(const char* pool, Vec3 at = {0, 0, 0}, const char* material = "Red") {
        return Pool(pool).PutOff(at, IdentityQuat(), Mat(material));
    }
    static Rigidbody& Body(SingleSuperhero& h) { return *h.superHeroBullet->rigidbodyComponent; }
    sdk::RecordingHaptics& haptics() {
        return sdk::SdkBackends::Of(world()).HapticsAs<sdk::RecordingHaptics>();
    }
    // Gives the entity names from the templates, such as HeroA for PoolA, in list order. An entry
    // whose hero was destroyed shows up as "(gone)".
    std::vector<std::string> LiveNames() {
        std::vector<std::string> out;
        for (const auto& h : Live().activeHeroes)
            out.push_back(h ? h->entityName() : "(gone)");
        return out;
    }
    // A contact as the physics step reports it to `self`.
    static void Touch(SingleSuperhero& self, SingleSuperhero& other) {
        // Calls the handler directly for one side, so a test can decide the order of the two
        // reports or leave one out.
        Collision c;
        c.collider = other.GetComponent<Collider>();
        c.thisCollider = self.GetComponent<Collider>();
        self.OnCollisionEnter(c);
    }
};

// --- the pool -------------------------------------------------------------------------------

TEST_F(Heroes, PutOffPlacesColoursRegistersAndFreesTheHero) {
    SingleSuperhero& h = Out("PoolA", {1, 2, 3}, "Red");
    EXPECT_TRUE(h.entity().activeSelf());
    EXPECT_EQ(h.entity().parent(), home) << "keeps its parent";
    EXPECT_NEAR(glm::distance(h.transform().position(), Vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_EQ(h.superHeroBullet->meshRenderer->sharedMaterial(), Mat("Red"));
    EXPECT_FALSE(h.IsMerging);
    EXPECT_THAT(LiveNames(), ElementsAre("HeroA"));
    EXPECT_EQ(Pool("PoolA").queued(), 2u);
}

// The material is missed late: by then the hero has left the queue, is active and is on the live
// list, and the error undoes none of it. A caller that catches the error has to deal with that
// hero.
TEST_F(Heroes, PutOffWithoutAMaterialFailsByNameAndLeavesTheHeroOut) {
    try {
        Pool("PoolA").PutOff({}, IdentityQuat(), nullptr);
        FAIL() << "no error";
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "PoolA null is not sent ");
    }
    ASSERT_EQ(Live().activeHeroes.size(), 1u);
    EXPECT_TRUE(Live().activeHeroes[0]->entity().activeSelf());
    EXPECT_EQ(Pool("PoolA").queued(), 2u);
}

// Growth is decided before the hero is taken: one left, plus five made, less the one handed out,
// leaves five. The new ones go under home, so it has 9 + 5 = 14 children.
TEST_F(Heroes, APoolDownToOneHeroMakesFiveMoreFirst) {
    Out("PoolA");
    Out("PoolA");
    EXPECT_EQ(Pool("PoolA").queued(), 1u);
    Out("PoolA");
    EXPECT_EQ(Pool("PoolA").queued(), 5u);
    EXPECT_EQ(home->childCount(), 3u * 3u + 5u);
}

// The hero is moved to another parent first, so the check shows that PutIn restores the pool's
// parent and does not merely leave it alone.
TEST_F(Heroes, PutInTakesTheHeroBackUnderThePoolsParent) {
    SingleSuperhero& h = Out("PoolA");
    Entity& elsewhere = world().CreateEntity("Elsewhere");
    h.entity().SetParent(&elsewhere);
    Pool("PoolA").PutIn(h);
    EXPECT_FALSE(h.entity().activeSelf());
    EXPECT_EQ(h.entity().parent(), home);
    EXPECT_TRUE(Live().activeHeroes.empty());
    EXPECT_EQ(Pool("PoolA").queued(), 3u);
}

// These are the settings the gun gives a hero it holds. PutIn clears them, so the next user does
// not receive a frozen, floating hero.
TEST_F(Heroes, APooledHeroComesBackWithGravityOnAndNothingFrozen) {
    SingleSuperhero& h = Out("PoolA");
    Body(h).SetUseGravity(false);
    Body(h).SetConstraints(RigidbodyConstraints::FreezeAll);
    Pool("PoolA").PutIn(h);
    EXPECT_TRUE(Body(h).useGravity());
    EXPECT_EQ(Body(h).constraints(), RigidbodyConstraints::None);
}

TEST_F(Heroes, TheSpawnerFillsEachPoolWithThirtyAndForgetsItsOwnWhenDisabled) {
    auto e = headless.Spawn("HeroSpawner", R"({ "name": "HeroSpawner", "components": [
        { "type": "SpawnSuperheroessOnAwake", "superHero_List": ["@PoolA", "@PoolC"],
          "activeHerosContainer": "@Heroes" } ] })");
    // Three from the fixture plus thirty from the spawner. The spawner also becomes the pools'
    // parent, so the sixty new heroes are its children.
    EXPECT_EQ(Pool("PoolA").queued(), 33u);
    EXPECT_EQ(Pool("PoolC").queued(), 33u);
    EXPECT_EQ(e->childCount(), 60u);
    EXPECT_EQ(Pool("PoolA").parent.Get(), e.Get());
    auto* spawner = e->GetComponent<My::Core::Pooling::SpawnSuperheroessOnAwake>();
    e->SetActive(false);
    // The three the fixture made elsewhere stay: a spawner empties only what it holds.
    EXPECT_EQ(Pool("PoolA").queued(), 3u);
    EXPECT_EQ(Pool("PoolC").queued(), 3u);
    // Taking three out empties what the fixture made. The queue runs 3, 2, 1; the third request
    // adds five and still hands out the older hero, which leaves the five checked at the end.
    for (const char* pool : {"PoolA", "PoolC"})
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(Out(pool).entity().IsChildOf(*e)) << pool << " " << i;
    EXPECT_TRUE(spawner->superHero_List.empty());
    e->SetActive(true);
    EXPECT_EQ(Pool("PoolA").queued(), 5u) << "a later re-enable fills nothing (5 are growth)";
}

// --- merging ----------------------------------------------------------------------------------

struct MergeCase {
    const char* name;
    const char* selfPool;
    const char* otherPool;
    float speed;
    bool selfMerging, otherMerging;
    bool merges;
};

class MergeRule : public Heroes, public testing::WithParamInterface<MergeCase> {};

// Only self's handler runs. The velocity is handed over in each case, merged or not; the rest
// depends on kind, speed and the two flags.
TEST_P(MergeRule, OneCollisionStepDecides) {
    const auto& c = GetParam();
    SingleSuperhero& self = Out(c.selfPool, {0, 0, 0}, "Red");
    SingleSuperhero& other = Out(c.otherPool, {0, 0, 1}, "Blue");
    self.IsMerging = c.selfMerging;
    other.IsMerging = c.otherMerging;
    Body(self).SetVelocity({0, 0, c.speed});
    int merges = 0;
    Merger().OnMerge.listeners.Add([&] { ++merges; });
    Touch(self, other);
    EXPECT_NEAR(Body(other).velocity().z, c.speed, 1e-6f) << "the velocity is passed on";
    EXPECT_EQ(merges, c.merges ? 1 : 0);
    // Right after a merge there are three live heroes, since the new one is added before the old
    // pair leaves.
    EXPECT_EQ(Live().activeHeroes.size(), c.merges ? 3u : 2u);
    EXPECT_EQ(self.IsMerging, c.merges || c.selfMerging);
}

// The speed must be above 1: 1.001 merges and exactly 1.0 does not. Equal kinds are not enough for
// PoolC, which has no next kind, and one hero already marked as merging, on either side, prevents
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRule,
    testing::Values(MergeCase{"SameKindFast", "PoolA", "PoolA", 1.001f, false, false, true},
                    MergeCase{"SameKindExactlyOne", "PoolA", "PoolA", 1.0f, false, false, false},
                    MergeCase{"SameKindSlow", "PoolB", "PoolB", 0.5f, false, false, false},
                    MergeCase{"OtherKinds", "PoolA", "PoolB", 20, false, false, false},
                    MergeCase{"StrongestKind", "PoolC", "PoolC", 20, false, false, false},
                    MergeCase{"OtherIsLoaded", "PoolA", "PoolA", 20, false, true, false},
                    MergeCase{"SelfIsMerging", "PoolA", "PoolA", 20, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Heroes, AMergeMakesOneHeroOfTheNextKindThatGrowsAndMovesOn) {
    SingleSuperhero& self = Out("PoolA", {2, 0, 4}, "Red");
    SingleSuperhero& other = Out("PoolA", {2, 0, 5}, "Blue");
    Body(self).SetVelocity({0, 0, 6});
    int merges = 0, starts = 0, ends = 0;
    Merger().OnMerge.listeners.Add([&] { ++merges; });
    self.OnMergeStart.listeners.Add([&] { ++starts; });
    other.OnMergeEnd.listeners.Add([&] { ++ends; });
    haptics().Clear();

    Touch(self, other);
    // The first call has marked both heroes as taken, so this one must not produce a second merge,
    // although the velocity passed on is well above the limit.
    Touch(other, self); // the other step of the same contact only passes its velocity on
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_THAT(haptics().calls(), ElementsAre(sdk::HapticCall::Haptic(
                                       sdk::HapticType::LightImpact,
                                       My::Scriptables::Container::Vibrations::kOptions)));
    ASSERT_EQ(Live().activeHeroes.size(), 3u);
    // The list appends, so the new hero is the third entry behind the old pair.
    SingleSuperhero& merged = *Live().activeHeroes[2];
    EXPECT_EQ(merged.heroPooling().Get(), &Pool("PoolB"));
    // The new hero takes the place, colour and velocity of the one whose handler ran; it does not
    // appear midway between the two.
    EXPECT_NEAR(glm::distance(merged.transform().position(), Vec3(2, 0, 4)), 0, 1e-5f);
    EXPECT_EQ(merged.transform().localScale(), Vec3(0, 0, 0));
    EXPECT_EQ(merged.superHeroBullet->meshRenderer->sharedMaterial(), Mat("Red"))
        << "the colour of the hero whose step merged";
    EXPECT_NEAR(Body(merged).velocity().z, 6, 1e-5f);

    // Growth from zero to full size takes a quarter second, so this is the middle of it. The later
    // check at 0.275 falls just after the end, when the pair has gone back to its pool.
    StepSeconds(0.125);
    EXPECT_GT(merged.transform().localScale().x, 0.1f);
    EXPECT_LT(merged.transform().localScale().x, 1.0f);
    EXPECT_TRUE(self.entity().activeSelf()) << "the old pair stays a quarter second";
    StepSeconds(0.15);
    EXPECT_NEAR(merged.transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_FALSE(self.entity().activeSelf());
    EXPECT_FALSE(other.entity().activeSelf());
    EXPECT_FALSE(self.IsMerging);
    EXPECT_EQ(ends, 1);
    EXPECT_THAT(LiveNames(), ElementsAre("HeroB"));
    EXPECT_EQ(merges, 1);
}

// Covers the path from real collision reports to the handler. The balls have radius 0.5 and start
// 3 apart, so the gap of 2 closes in 0.2 seconds at speed 10. Another 0.25 for the growth ends at
// 0.45, inside the half second stepped.
TEST_F(Heroes, TwoFloatingHeroesThatCollideMergeThroughThePhysicsStep) {
    SingleSuperhero& still = Out("PoolA", {0, 0, 3});
    SingleSuperhero& moving = Out("PoolA", {0, 0, 0});
    Body(moving).SetVelocity({0, 0, 10});
    int merges = 0;
    Merger().OnMerge.listeners.Add([&] { ++merges; });
    StepSeconds(0.5);
    EXPECT_EQ(merges, 1);
    EXPECT_FALSE(still.entity().activeSelf());
    EXPECT_FALSE(moving.entity().activeSelf());
    EXPECT_THAT(LiveNames(), ElementsAre("HeroB"));
}

// A missing next kind and a missing pool are both accepted quietly: no event, no hero and no
// error.
TEST_F(Heroes, MergeForAKindWithoutAVariantDoesNothing) {
    int merges = 0;
    Merger().OnMerge.listeners.Add([&] { ++merges; });
    Merger().Merge({}, IdentityQuat(), &Pool("PoolC"), {}, Mat("Red"));
    Merger().Merge({}, IdentityQuat(), nullptr, {}, Mat("Red"));
    EXPECT_EQ(merges, 0);
    EXPECT_TRUE(Live().activeHeroes.empty());
}

// --- live heroes and claiming ---------------------------------------------------------------

struct ClaimCase {
    const char* name;
    std::vector<const char*> live;
    std::map<std::string, int> stored;
};

class Claiming : public Heroes, public testing::WithParamInterface<ClaimCase> {};

// Each count is written, including zero, so an old value of 9 does not survive when fewer heroes
// are live. No button is given, which Claim accepts.
TEST_P(Claiming, StoresTheCountOfEachKindWithTheGrootKindOneLess) {
    const auto& c = GetParam();
    Prefs::Current().SetInt("PoolBClaimedCount", 9); // an earlier claim is overwritten
    for (const char* pool : c.live)
        Out(pool);
    Live().Claim(nullptr);
    for (const auto& [pool, count] : c.stored)
        EXPECT_EQ(Pool(pool.c_str()).ClaimedCount(), count) << pool;
}

// For PoolC three live heroes store 2 and two store 1, but a single one still stores 1 and none
// stores 0. The lowering therefore applies from two upwards and never takes away the last hero.
INSTANTIATE_TEST_SUITE_P(
    Counts, Claiming,
    testing::Values(
        ClaimCase{"Example",
                  {"PoolA", "PoolC", "PoolA", "PoolB", "PoolC", "PoolC"},
                  {{"PoolA", 2}, {"PoolB", 1}, {"PoolC", 2}}},
        ClaimCase{"Nobody", {}, {{"PoolA", 0}, {"PoolB", 0}, {"PoolC", 0}}},
        ClaimCase{"TwoGroots", {"PoolC", "PoolC"}, {{"PoolA", 0}, {"PoolB", 0}, {"PoolC", 1}}},
        ClaimCase{"OneGroot", {"PoolC"}, {{"PoolC", 1}}},
        ClaimCase{"OthersAreNotLowered", {"PoolA", "PoolA"}, {{"PoolA", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Heroes, ClaimAndNotClaimClickTheGivenButtonAfterStoring) {
    Entity& e = world().CreateEntity("Next");
    auto& button = e.AddComponent<Button>();
    std::vector<int> seen;
    // Reads the count at the moment of the click, which proves the order: the values are stored
    // before the button reacts.
    button.onClick.listeners.Add([&] { seen.push_back(Pool("PoolA").ClaimedCount()); });
    Out("PoolA");
    Live().Claim(Ref<Button>(button));
    Live().NotClaim(Ref<Button>(button));
    // NotClaim writes zero even though the hero is still live.
    EXPECT_THAT(seen, ElementsAre(1, 0));
    EXPECT_EQ(Pool("PoolB").ClaimedCount(), 0);
    EXPECT_EQ(Prefs::Current().pendingCount() > 0, true) << "stored without a flush";
}

TEST_F(Heroes, TheClaimedCountKeyIsThePoolsName) {
    Pool("PoolA").SetClaimedCount(4);
    EXPECT_EQ(Prefs::Current().GetInt("PoolAClaimedCount"), 4);
    // Uses the same hero template as PoolA under another name and reads zero, so the count belongs
    // to the pool's name and not to the kind of hero it makes.
    world().assets().LoadText("Renamed", R"({ "type": "SuperHeroPooling_SO",
        "superHeroTemplate": "$HeroA", "activeHerosContainer": "@Heroes" })");
    EXPECT_EQ(world().assets().Get<SuperHeroPooling_SO>("Renamed").ClaimedCount(), 0);
    // A pool renamed after its key was first read stores under its new name.
    SuperHeroPooling_SO& renamed = Pool("PoolA");
    renamed.SetName("PoolZ");
    renamed.SetClaimedCount(7);
    EXPECT_EQ(Prefs::Current().GetInt("PoolZClaimedCount"), 7);
    // Renaming moves nothing: the count stored under the old name stays there with its old value.
    EXPECT_EQ(Prefs::Current().GetInt("PoolAClaimedCount"), 4);
}

TEST_F(Heroes, PutInAllReturnsEveryLiveHeroAndDropsVanishedOnes) {
    SingleSuperhero& a = Out("PoolA");
    SingleSuperhero& gone = Out("PoolB");
    SingleSuperhero& c = Out("PoolC");
    // Destroying the entity bypasses the pool, so the live list keeps an entry with nothing behind
    // it. PutInAll has to skip that entry and still clear it away.
    world().DestroyImmediate(gone.entity());
    Live().PutInAll();
    EXPECT_TRUE(Live().activeHeroes.empty());
    EXPECT_FALSE(a.entity().activeSelf());
    EXPECT_FALSE(c.entity().activeSelf());
    EXPECT_EQ(Pool("PoolA").queued(), 3u);
    EXPECT_EQ(Pool("PoolC").queued(), 3u);
}

// The list does not guard against duplicates: a hero added twice needs two removals, and the
// earlier entry goes first. Removing a hero that is no longer listed changes nothing.
TEST_F(Heroes, AddListsAgainAndRemoveTakesTheFirst) {
    SingleSuperhero& a = Out("PoolA");
    SingleSuperhero& b = Out("PoolB");
    Live().Add(a);
    EXPECT_THAT(LiveNames(), ElementsAre("HeroA", "HeroB", "HeroA"));
    Live().Remove(a);
    EXPECT_THAT(LiveNames(), ElementsAre("HeroB", "HeroA"));
    Live().Remove(a);
    Live().Remove(a);
    EXPECT_THAT(LiveNames(), ElementsAre("HeroB"));
    (void)b;
}

// From the origin both near heroes are 2 away, and the one listed first wins. From x = 0.5 the
// distances are 2.5 and 1.5, so the right one wins. A hero must be nearer than the limit, so
// limits of 2 and 0 find nobody.
TEST_F(Heroes, FindClosestIsStrictAndPrefersTheEarlierOnATie) {
    SingleSuperhero& left = Out("PoolA", {-2, 0, 0});
    SingleSuperhero& right = Out("PoolB", {2, 0, 0});
    Out("PoolC", {5, 0, 0});
    EXPECT_EQ(Live().FindClosest({0, 0, 0}, 3), &left);
    EXPECT_EQ(Live().FindClosest({0.5f, 0, 0}, 3), &right);
    EXPECT_EQ(Live().FindClosest({0, 0, 0}, 2), nullptr) << "exactly at the limit";
    EXPECT_EQ(Live().FindClosest({0, 0, 0}, 0), nullptr);
}

// --- the hero's body --------------------------------------------------------------------------

TEST_F(Heroes, ALaunchLogsTheForceAndGainsForceTimesStepOverMassAlongTheFacing) {
    SingleSuperhero& h = Out("PoolA");
    // Turned a quarter so that a push along a fixed world axis would show up as velocity in z.
    h.transform().SetRotation(QuatFromEuler({0, 90, 0}));
    log().Clear();
    h.superHeroBullet->Launch(20000.0f);
    EXPECT_TRUE(log().Contains("20000"));
    // One step of exactly 0.02 seconds, the time used in the quotient below; another step length
    // would give another velocity.
    Step(1, 0.02f);
    // 20000 × 0.02 ÷ 10, toward +x
    EXPECT_NEAR(Body(h).velocity().x, 40.0f, 1e-3f);
    EXPECT_NEAR(Body(h).velocity().z, 0.0f, 1e-3f);
}

// Without a given force the launch pushes with 300, so one step adds 300 × 0.02 / 10 = 0.6 along
// the unrotated facing, +z.
TEST_F(Heroes, TheParameterlessLaunchesPushWithTheSpeed) {
    SingleSuperhero& h = Out("PoolA");
    Entity& mark = world().CreateEntity("Mark");
    h.superHeroBullet->Launch(mark); // the target is not used
    Step(1, 0.02f);
    EXPECT_NEAR(Body(h).velocity().z, 300.0f * 0.02f / 10.0f, 1e-4f);
}

TEST_F(Heroes, ChangeMaterialRecoloursAndRaisesItsEventEvenWithoutAMesh) {
    SingleSuperhero& h = Out("PoolA");
    int changed = 0;
    h.superHeroBullet->OnChangeMaterial.listeners.Add([&] { ++changed; });
    h.superHeroBullet->ChangeMaterial(Mat("Blue"));
    EXPECT_EQ(h.superHeroBullet->meshRenderer->sharedMaterial(), Mat("Blue"));
    // With the renderer reference cleared there is nothing to recolour, yet listeners are still
    // told, so the count reaches 2.
    h.superHeroBullet->meshRenderer.Reset();
    h.superHeroBullet->ChangeMaterial(Mat("Red"));
    EXPECT_EQ(changed, 2);
}

// --- the portal -----------------------------------------------------------------------------

TEST_F(Heroes, ThePortalShowsItsNativeColourAndReturnsToTheActiveOneAfterAShot) {
    world().assets().LoadText("Portal", R"({ "type": "Material", "color": [1, 1, 1] })");
    Material& portal = world().assets().Get<Material>("Portal");
    auto e = headless.Spawn("PortalEntity", R"({ "name": "PortalEntity", "components": [
        { "type": "HeroPortalColorHandler", "nativeColor": [0, 1, 0], "activeColor": [1, 0, 0],
          "material": "@Portal" } ] })");
    // The portal fades to its native colour by itself after spawning, and 0.35 seconds are enough.
    // The colours are authored with three numbers and compare equal with an alpha of 1.
    StepSeconds(0.35);
    EXPECT_EQ(portal.color, (Color{0, 1, 0, 1}));
    // Set to the active colour by hand, so that the return to native is clearly the work of
    // OnShoot.
    portal.color = Color{1, 0, 0, 1};
    e->GetComponent<HeroPortalColorHandler>()->OnShoot(1.0f);
    StepSeconds(0.35);
    EXPECT_EQ(portal.color, (Color{0, 1, 0, 1}));
    // The argument of 1.0 is the time until the active colour returns. This check is 0.9 seconds
    // after the shot and the last one 1.55, which leaves room for the fade back.
    StepSeconds(0.55);
    EXPECT_EQ(portal.color, (Color{0, 1, 0, 1})) << "still native before the time is up";
    StepSeconds(0.65);
    EXPECT_EQ(portal.color, (Color{1, 0, 0, 1}));
}

} // namespace
