/*
 * Follows heroes claimed in one level as they are handed out at the start of the next. Each pool
 * holds a claimed count; spawning a gun sends back heroes that are still out, switches input off
 * and starts a timed routine that releases the claimed ones pool by pool and then raises
 * OnClaimEnd. Run() steps time and notes when each hero joins the live container, while the
 * listener added in Gun() notes the end. The arena tests build on the same fixture: a win records
 * the pools of the live heroes in a static list, which an arena spawned later reads.
 */
#include "engine/core/Entity.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "heroes/ActiveHerosContainer_SO.h"
#include "heroes/ArenaClaimActiveHeroes.h"
#include "heroes/GunClaimActiveHeroes.h"
#include "heroes/SingleSuperhero.h"
#include "heroes/SuperHeroBullet.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "tests/heroes/HeroTestKit.h"
#include "ui/input/Input_SO.h"
#include "ui/waves/WaveUI.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace heroes_test;
using My::Characters::Hero::SingleSuperhero;
using My::Gameplay::Gun::GunClaimActiveHeroes;
using My::Scriptables::Container::ActiveHerosContainer_SO;
using My::Scriptables::Pooling::SuperHeroPooling_SO;
using testing::ElementsAre;

namespace {

// Fine frames: every wait resumes on the first frame after it ends.
constexpr float kDt = 0.002f;

class Claim : public testing_support::HeadlessTest {
protected:
    Entity* home = nullptr;
    Text* banner = nullptr;
    std::vector<double> ends;
    // Hand-out times per kind, and each claimed hero.
    std::vector<std::pair<std::string, double>> leaves;

    void SetUp() override {
        Prefs::Install(world(), Prefs::InMemory());
        world().assets().LoadFolder(std::string(HEROGATE_ASSETS_DIR) + "/input");
        LoadBulletAssets(world().assets());
        LoadHeroAssets(world().assets());
        world().System<PhysicsWorld>().SetGravity({0, 0, 0});
        home = &world().CreateEntity("Home");
        // Five per pool is more than any test claims.
        for (const char* p : {"PoolA", "PoolB", "PoolC"})
            Pool(p).Spawn(5, home);
        auto wave = headless.Spawn("Wave", R"({ "name": "Wave", "id": "wave", "components": [
            { "type": "Text", "id": "text" }, { "type": "WaveUI", "waveText": "#text" } ] })");
        banner = wave->GetComponent<Text>();
    }
    SuperHeroPooling_SO& Pool(const char* name) {
        return world().assets().Get<SuperHeroPooling_SO>(name);
    }
    ActiveHerosContainer_SO& Live() {
        return world().assets().Get<ActiveHerosContainer_SO>("Heroes");
    }
    My::Scriptables::Input_SO& Inputs() {
        return world().assets().Get<My::Scriptables::Input_SO>("Input_SO");
    }
    // `material` is pasted into the JSON as it stands, so an asset name must bring its own quotes,
    // as the default does, while a bare null gives a gun without a material.
    Ref<Entity> Gun(const char* material = "\"@Red\"") {
        std::string json = std::string(R"({ "name": "Gun", "position": [0, 2, 0],
            "rotation": [0, 90, 0], "components": [
            { "type": "GunClaimActiveHeroes", "activeHerosContainer": "@Heroes",
              "inputs": "@Input_SO", "material": )") +
                           material + R"(, "allHeroes": "@AllKinds" } ] })";
        world().assets().LoadText("ClaimingGun", json);
        Ref<Entity> gun = headless.Spawn("ClaimingGun", json);
        // Added after the gun has spawned, which is early enough because the routine takes at
        // least two seconds to reach its end.
        gun->GetComponent<GunClaimActiveHeroes>()->OnClaimEnd.listeners.Add(
            [this] { ends.push_back(headless.now()); });
        return gun;
    }
    // Steps until `seconds` of real time, noting every hero that comes out of a pool.
    void Run(double seconds) {
        const double end = headless.now() + seconds - 1e-6;
        while (headless.now() < end) {
            // New heroes are appended to the container, so the entries from the old size onward
            // are the ones that came out in this step. At 0.002 seconds a step, the noted times
            // are fine enough for the tolerances used below.
            const size_t before = Live().activeHeroes.size();
            Step(1, kDt);
            for (size_t i = before; i < Live().activeHeroes.size(); ++i)
                leaves.emplace_back(Live().activeHeroes[i]->entityName(), headless.now());
        }
    }
};

// With counts of 2, 0 and 1 the heroes leave at about 1.3, 1.61 and 1.92 seconds and the end comes
// at 2.93. The pool with nobody claimed adds no wait of its own.
TEST_F(Claim, ClaimedHeroesLeaveKindByKindAndTheEndComesASecondAfterTheLast) {
    Pool("PoolA").SetClaimedCount(2);
    Pool("PoolC").SetClaimedCount(1);
    // Input is switched on first, so that finding it off after Gun() is the gun's doing.
    Inputs().Enable();
    Gun();
    EXPECT_FALSE(Inputs().inputs->Gameplay().enabled()) << "input goes off at once";
    Run(0.95);
    EXPECT_NE(banner->text, "Claiming...");
    Run(0.1);
    EXPECT_EQ(banner->text, "Claiming...");
    Run(3.0);
    ASSERT_EQ(leaves.size(), 3u);
    EXPECT_EQ(leaves[0].first, "HeroA");
    EXPECT_EQ(leaves[1].first, "HeroA");
    EXPECT_EQ(leaves[2].first, "HeroC");
    EXPECT_NEAR(leaves[0].second, 1.3, 0.015);
    EXPECT_NEAR(leaves[1].second - leaves[0].second, 0.31, 0.015);
    EXPECT_NEAR(leaves[2].second - leaves[1].second, 0.31, 0.015);
    ASSERT_EQ(ends.size(), 1u);
    // One second before the first kind, 0.31 for each of the three heroes and one second after the
    // last.
    EXPECT_NEAR(ends[0], 2.0 + 0.31 * 3, 0.03);
    EXPECT_EQ(Pool("PoolA").ClaimedCount(), 2) << "the counts stay for the next level";
    EXPECT_EQ(Pool("PoolC").ClaimedCount(), 1);
}

// The same sum with no heroes: 2.0 + 0.31 × 0. The two runs stop at 1.98 and 2.03 seconds, just
// before and just after it.
TEST_F(Claim, WithNobodyClaimedTheEndStillComesAfterTwoSeconds) {
    Gun();
    Run(1.98);
    EXPECT_TRUE(ends.empty());
    Run(0.05);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(leaves.empty());
    EXPECT_NE(banner->text, "Claiming...");
}

TEST_F(Claim, ClaimedHeroesFlyFromAboveTheGunAlongItsFacingFreeToMerge) {
    Pool("PoolB").SetClaimedCount(1);
    Gun();
    // Advances one frame at a time to catch the hero where it was put, before the launch has
    // carried it off. The limit of 2 seconds keeps the loop finite if nobody comes out.
    while (Live().activeHeroes.empty() && headless.now() < 2)
        Run(kDt);
    EXPECT_NEAR(headless.now(), 1.3, 0.01);
    ASSERT_EQ(Live().activeHeroes.size(), 1u);
    SingleSuperhero& h = *Live().activeHeroes[0];
    // The gun stands at height 2 and the hero appears one unit above it.
    EXPECT_NEAR(glm::distance(h.transform().position(), Vec3(0, 3, 0)), 0, 1e-4f);
    EXPECT_FALSE(h.IsMerging);
    // Clearing the log here means that the force found below was logged after the hero had come
    // out.
    log().Clear();
    Run(0.05);
    EXPECT_TRUE(log().Contains("17000"));
    Rigidbody& body = *h.superHeroBullet->rigidbodyComponent;
    // 17000 × 0.02 ÷ 10 toward the gun's facing (+x)
    EXPECT_NEAR(body.velocity().x, 34.0f, 0.5f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 0.5f);
    EXPECT_EQ(body.constraints(), RigidbodyConstraints::None);
}

// No time passes between Gun() and the checks: the return happens while the gun is being spawned,
// ahead of the routine's first wait.
TEST_F(Claim, TheHeroesOfTheLastLevelGoBackFirst) {
    SingleSuperhero& old =
        Pool("PoolA").PutOff({}, IdentityQuat(), world().assets().Find<Material>("Red"));
    Gun();
    EXPECT_FALSE(old.entity().activeSelf());
    EXPECT_TRUE(Live().activeHeroes.empty());
}

// 1.2 seconds lies between the banner at 1.0 and the first hero at 1.3. Deactivating the gun drops
// the rest of the routine, so whoever waits for OnClaimEnd gets no call.
TEST_F(Claim, AGunDeactivatedDuringTheRoutineNeverEndsIt) {
    Pool("PoolA").SetClaimedCount(1);
    Ref<Entity> gun = Gun();
    Run(1.2);
    gun->SetActive(false);
    Run(3.0);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(leaves.empty());
}

// The pool refuses to send a hero without a material. The error reaches the log and not the test,
// and it cuts the routine off, so OnClaimEnd stays silent here as well.
TEST_F(Claim, AClaimedKindWithoutAMaterialEndsTheRoutineWithThePoolsError) {
    Pool("PoolA").SetClaimedCount(1);
    Gun("null");
    Run(4.0);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(log().Contains("PoolA null is not sent "));
}

// --- the unfinished arena claim ---------------------------------------------------------------

class ArenaClaim : public Claim {
protected:
    // Builds an arena with `places` child entities and lists them by id: 2 gives "#p0", "#p1" and
    // children p0 and p1, and 0 gives two empty arrays. The count is part of the asset's name,
    // while the entity itself is called "Arena" for every size.
    Ref<Entity> Arena(int places) {
        std::string json = R"({ "name": "Arena", "components": [
            { "type": "ArenaClaimActiveHeroes", "activeHerosContainer": "@Heroes",
              "OnWin": "@Won", "PossitionMatrix": [)";
        for (int i = 0; i < places; ++i)
            json += std::string(i ? ", " : "") + "\"#p" + std::to_string(i) + "\"";
        json += R"(] } ], "children": [)";
        for (int i = 0; i < places; ++i)
            json += std::string(i ? ", " : "") + R"({ "name": "Place", "id": "p)" +
                    std::to_string(i) + "\" }";
        json += "] }";
        world().assets().LoadText("Arena" + std::to_string(places), json);
        return headless.Spawn("Arena" + std::to_string(places), json);
    }
    ArenaClaimActiveHeroes& Of(const Ref<Entity>& e) {
        return *e->GetComponent<ArenaClaimActiveHeroes>();
    }
    // The arena's JSON refers to "@Won", so the event has to be loaded before Arena() is called.
    void SetUp() override {
        Claim::SetUp();
        world().assets().LoadText("Won", R"({ "type": "GlobalEvent" })");
    }
};

// The pools are recorded in the order of the live heroes. The live list is then emptied without a
// PutIn, so the heroes stay active although the container no longer knows them.
TEST_F(ArenaClaim, AWinRecordsOneKindPerLiveHeroAndForgetsTheLiveOnes) {
    Arena(3);
    Material* red = world().assets().Find<Material>("Red");
    SingleSuperhero& a = Pool("PoolA").PutOff({}, IdentityQuat(), red);
    Pool("PoolC").PutOff({}, IdentityQuat(), red);
    world().assets().Get<My::Scriptables::Event::GlobalEvent>("Won").Invoke();
    ASSERT_EQ(ArenaClaimActiveHeroes::superHeroPoolings.size(), 2u);
    EXPECT_EQ(ArenaClaimActiveHeroes::superHeroPoolings[0].Get(), &Pool("PoolA"));
    EXPECT_EQ(ArenaClaimActiveHeroes::superHeroPoolings[1].Get(), &Pool("PoolC"));
    EXPECT_TRUE(Live().activeHeroes.empty());
    EXPECT_TRUE(a.entity().activeSelf()) << "not returned to its pool";
}

// superHeroPoolings is static, so a test can fill it before an arena exists. The place is taken
// between 1.45 and 1.55 seconds, before the error is raised, so one of the three is gone although
// nobody was placed; the recorded pool stays in the list.
TEST_F(ArenaClaim, WithRecordedKindsThePlacingStepIsNotImplemented) {
    ArenaClaimActiveHeroes::superHeroPoolings.emplace_back(&Pool("PoolB"));
    Ref<Entity> arena = Arena(3);
    Run(1.45);
    EXPECT_EQ(Of(arena).PossitionMatrix.size(), 3u);
    Run(0.1);
    EXPECT_EQ(Of(arena).PossitionMatrix.size(), 2u) << "one random place was taken";
    EXPECT_TRUE(log().Contains("NotImplementedError: Arena"));
    EXPECT_EQ(ArenaClaimActiveHeroes::superHeroPoolings.size(), 1u);
}

// An empty record clears the list of places within 1.05 seconds, and the placing step with its
// error is not reached.
TEST_F(ArenaClaim, WithNothingRecordedThePlacesAreForgotten) {
    Ref<Entity> arena = Arena(2);
    Run(1.05);
    EXPECT_TRUE(Of(arena).PossitionMatrix.empty());
    EXPECT_FALSE(log().Contains("NotImplementedError"));
}

// With a recorded pool but no places, the arena must report the lack of room by name, not draw a
// random entry from an empty list.
TEST_F(ArenaClaim, NoFreePlaceIsAClearError) {
    ArenaClaimActiveHeroes::superHeroPoolings.emplace_back(&Pool("PoolB"));
    Arena(0);
    Run(1.6);
    EXPECT_TRUE(log().Contains("Arena has no free place in the arena"));
}

} // namespace
