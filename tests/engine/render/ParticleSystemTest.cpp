/*
 * Drives ParticleSystem components through the headless world and checks emission, motion, looks,
 * lifetime and allocation. Spawn builds an entity from a fragment of JSON fields. Step and
 * StepSeconds then advance the whole world, while Simulate advances a single system by an exact
 * time. Playing, emitting and being alive are separate states, and several tests depend on the
 * difference. A burst is not released when play begins but in the next step, which is why tests
 * step once before they look at particles.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/Entity.h"
#include "engine/render/RenderRegistry.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

class ParticleSystemTest : public HeadlessTest {
protected:
    // `fields` is a run of JSON pairs without braces or a leading comma; the comma is added here
    // only when there is something to follow it. `name` goes to the headless Spawn, while the name
    // inside the JSON stays "Fx".
    ParticleSystem& Spawn(const std::string& fields, const char* name = "Fx") {
        std::string json = R"({ "name": "Fx", "components": [ { "type": "ParticleSystem")" +
                           (fields.empty() ? "" : ", " + fields) + " } ] }";
        return *headless.Spawn(name, json)->GetComponent<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, ABurstComesOutAtOnceAndDiesAfterItsLifetime) {
    ParticleSystem& ps = Spawn(R"("burst": 24, "lifetime": 0.5, "duration": 0.1, "startSpeed": 2)");
    EXPECT_TRUE(ps.isPlaying()); // plays when enabled
    EXPECT_EQ(ps.particleCount(), 0u);
    Step();
    EXPECT_EQ(ps.particleCount(), 24u);
    // The 0.1 second cycle is long over, but at an age of about 0.4 the particles are still short
    // of their 0.5 second lifetime.
    StepSeconds(0.4);
    EXPECT_EQ(ps.particleCount(), 24u);
    EXPECT_TRUE(ps.isPlaying()); // its cycle is over, but particles are still out
    EXPECT_FALSE(ps.isEmitting());
    // About 0.55 seconds have now passed since the burst, beyond the lifetime. The system stops
    // playing by itself once its cycle is over and its last particle is gone, with no call to
    // Stop.
    StepSeconds(0.15);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.IsAlive());
    StepSeconds(1);
    EXPECT_EQ(ps.particleCount(), 0u); // one cycle only
}

TEST_F(ParticleSystemTest, EmissionFollowsRateBurstsAndLoops) {
    // Lifetimes of 10 seconds keep early deaths out of the count, so `expected` is simply what was
    // emitted. In the first case the run lasts 1.5 seconds but the cycle only 1, giving 100 * 1 =
    // 100. In the fourth, a burst of 5 plus 10 * 1 makes 15. The last case measures a steady state
    // instead: each 0.01 step adds 10 particles, and those aged 0, 0.01, up to 0.20 are alive, so
    // 21 groups of 10 make 210.
    struct Case {
        const char* fields;
        double seconds;
        size_t expected;
    } cases[] = {
        {R"("rate": 100, "duration": 1, "lifetime": 10)", 1.5, 100},
        {R"("rate": 100, "duration": 1, "lifetime": 10)", 0.5, 50},
        {R"("burst": 5, "duration": 0.5, "loop": true, "lifetime": 10)", 1.2,
         15}, // cycles at 0, 0.5, 1
        {R"("burst": 5, "rate": 10, "duration": 1, "lifetime": 10)", 2, 15},
        {R"("burst": 500, "maxParticles": 64, "lifetime": 10)", 0.1, 64}, // capped by the buffer
        {R"("rate": 1000, "duration": 5, "loop": true, "lifetime": 0.205, "maxParticles": 1000)", 2,
         210},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() is valid throughout the Spawn call.
        ParticleSystem& ps = Spawn(c.fields, ("Case" + std::to_string(i++)).c_str());
        StepSeconds(c.seconds, 0.01f);
        // One particle of slack absorbs rounding where fractions of a particle add up over many
        // steps.
        EXPECT_NEAR(static_cast<double>(ps.particleCount()), static_cast<double>(c.expected), 1.0);
        // Empties this system, so finished cases do not go on simulating beside the next one.
        ps.entity().SetActive(false);
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayStartsANewCycle) {
    ParticleSystem& ps = Spawn(R"("burst": 10, "rate": 50, "duration": 2, "lifetime": 5)");
    StepSeconds(0.5, 0.01f);
    size_t before = ps.particleCount();
    // The burst of 10 plus 50 a second for half a second comes to roughly 35.
    EXPECT_GT(before, 10u);
    ps.Stop();
    // After Stop a system no longer counts as playing even though particles remain. That differs
    // from a cycle that runs out, where isPlaying stays true until the last particle dies.
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive()); // its particles live on
    StepSeconds(0.5, 0.01f);
    // With a lifetime of 5 seconds nothing has died yet, so an unchanged count proves that nothing
    // was emitted.
    EXPECT_EQ(ps.particleCount(), before);

    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    // Play resets the clock at once, but the burst waits for the next step.
    EXPECT_FLOAT_EQ(ps.time(), 0);
    Step(1, 0.01f);
    EXPECT_GE(ps.particleCount(), before + 10); // a new cycle begins with its burst
    ps.Play();                                  // already emitting: nothing restarts
    // The clock has moved on by one step; a restart would have put it back to zero.
    EXPECT_GT(ps.time(), 0);

    ps.Stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, SwitchingTheEntityOffClearsItAndOnPlaysAgain) {
    ParticleSystem& ps = Spawn(R"("burst": 8, "lifetime": 5)");
    Step();
    ASSERT_EQ(ps.particleCount(), 8u);
    // Takes effect within the call: the particles are gone before another step runs.
    ps.entity().SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());
    ps.entity().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    Step();
    // A fresh cycle's burst and nothing else. If switching off had kept the old particles there
    // would be 16.
    EXPECT_EQ(ps.particleCount(), 8u);

    // Without play-on-awake only Play starts it.
    ParticleSystem& idle = Spawn(R"("burst": 3, "playOnAwake": false)", "Idle");
    Step();
    EXPECT_FALSE(idle.isPlaying());
    EXPECT_EQ(idle.particleCount(), 0u);
    idle.Play();
    Step();
    EXPECT_EQ(idle.particleCount(), 3u);
}

TEST_F(ParticleSystemTest, ParticlesFlyFromTheEmitterAtStartSpeedAndFallWithGravity) {
    ParticleSystem& ps = Spawn(R"("burst": 50, "lifetime": 10, "startSpeed": 3, "startSize": 0.25,
                                  "startColor": [1, 0.5, 0, 1])");
    // Set after spawning and before the first step, so emission has to read the transform when the
    // burst is released, not when the component is created.
    ps.transform().SetPosition({4, 5, 6});
    Step(1, 0.01f);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 3, 1e-4f);
        EXPECT_EQ(p.position, Vec3(4, 5, 6)); // emitted at the end of the step: not moved yet
        EXPECT_FLOAT_EQ(p.size, 0.25f);
        EXPECT_EQ(p.color, (Color{1, 0.5f, 0, 1}));
    }

    ParticleSystem& heavy =
        Spawn(R"("burst": 1, "lifetime": 10, "startSpeed": 0, "gravity": 2)", "Heavy");
    heavy.transform().SetPosition({0, 10, 0});
    Step(1, 0.01f);
    // Steps this system alone, by an exact half second, so the expected velocity can be worked out
    // by hand.
    heavy.Simulate(0.5f);
    const Particle& p = heavy.particles()[0];
    // `gravity` multiplies the usual 9.81: 2 * 9.81 * 0.5 s = 9.81 downwards, starting from rest.
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_LT(p.position.y, 10);
    EXPECT_FLOAT_EQ(p.position.x, 0);
}

TEST_F(ParticleSystemTest, ConeParticlesStayWithinTheAngleOfTheEmittersForwardAxis) {
    ParticleSystem& ps = Spawn(R"("shape": "Cone", "coneAngle": 20, "burst": 200, "lifetime": 10)");
    // A turn of -90 degrees about x carries the forward axis +z onto +y.
    ps.transform().SetEulerAngles({-90, 0, 0}); // forward now points up
    Step();
    ASSERT_EQ(ps.particleCount(), 200u);
    for (const Particle& p : ps.particles()) {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that.
        float angle = glm::degrees(std::acos(
            glm::clamp(glm::dot(glm::normalize(p.velocity), Vec3(0, 1, 0)), -1.0f, 1.0f)));
        EXPECT_LE(angle, 20.01f);
    }
    // In local space the same directions are about the local forward axis.
    ParticleSystem& local = Spawn(
        R"("shape": "Cone", "coneAngle": 10, "burst": 50, "simulationSpace": "Local")", "Local");
    local.transform().SetPosition({9, 9, 9});
    Step();
    for (const Particle& p : local.particles()) {
        // Cosine falls as the angle grows, so a z component above cos(10.01) means less than 10.01
        // degrees from local +z. The extra hundredth allows for rounding.
        EXPECT_GT(glm::normalize(p.velocity).z, std::cos(glm::radians(10.01f)));
        EXPECT_LT(glm::length(p.position), 1.0f); // near its own origin, not the world position
    }
}

TEST_F(ParticleSystemTest, EachSystemHasItsOwnRandomSequence) {
    ParticleSystem& a = Spawn(R"("burst": 20, "randomSeed": 7)", "A");
    ParticleSystem& b = Spawn(R"("burst": 20, "randomSeed": 7)", "B");
    ParticleSystem& c = Spawn(R"("burst": 20, "randomSeed": 8)", "C");
    // Draws from a temporary Rng, so that peeking does not advance the world's own sequence. If it
    // did, the comparison at the end would fail even with no effects running.
    uint32_t worldBefore = Rng(world().random()).NextU32();
    Step();
    ASSERT_EQ(a.particleCount(), 20u);
    // Equal seeds must agree on all 20 velocities, whereas for a different seed a single deviating
    // particle is enough.
    bool allSame = true, anyDifferent = false;
    for (size_t i = 0; i < 20; ++i) {
        allSame = allSame && a.particles()[i].velocity == b.particles()[i].velocity;
        anyDifferent = anyDifferent || a.particles()[i].velocity != c.particles()[i].velocity;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
    // The game's own random numbers are untouched by effects.
    EXPECT_EQ(Rng(world().random()).NextU32(), worldBefore);
}

TEST_F(ParticleSystemTest, SimulatingAllocatesNothing) {
    ParticleSystem& ps =
        Spawn(R"("rate": 400, "burst": 50, "loop": true, "duration": 0.3, "lifetime": 0.25,
                                  "gravity": 1, "maxParticles": 128)");
    // Must come before the counter is created, so that memory reserved on first use is not
    // counted.
    ps.Simulate(0.01f); // first use may reserve
    size_t capacity = ps.bufferCapacity();
    const Particle* buffer = ps.particles().data();
    testing_support::CountAllocations counter;
    size_t most = 0;
    for (int i = 0; i < 500; ++i) {
        // Runs for over eight seconds, so the 0.3 second cycle restarts many times. The steady
        // rate keeps about 400 * 0.25 = 100 particles alive and each burst adds 50, which is more
        // than the limit of 128 and forces the full-buffer case.
        ps.Simulate(1.0f / 60);
        most = std::max(most, ps.particleCount());
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(ps.bufferCapacity(), capacity);
    // The same address as before means the storage was never replaced, which equal capacity alone
    // would not prove.
    EXPECT_EQ(ps.particles().data(), buffer);
    EXPECT_EQ(most, 128u); // it did fill the buffer meanwhile
}

TEST_F(ParticleSystemTest, AnEffectMadeInactiveFirstPlaysWithoutAllocating) {
    const auto inactive = [&](const char* name) {
        return headless.Spawn(name, std::string(R"({ "name": ")") + name + R"(", "active": false,
            "components": [ { "type": "ParticleSystem", "burst": 24, "lifetime": 0.5 } ] })");
    };
    // The first one warms the world's and the renderer's lists.
    Ref<Entity> first = inactive("First"), second = inactive("Second");
    // One full round of switching on, stepping and switching off lets the shared lists grow to the
    // size they need before counting starts.
    first->SetActive(true);
    Step(1);
    first->SetActive(false);
    testing_support::CountAllocations counter;
    // Activation lies inside the counted stretch on purpose. Spawning, which builds strings and
    // parses JSON, was finished before the counter existed.
    second->SetActive(true);
    ParticleSystem& ps = *second->GetComponent<ParticleSystem>();
    ps.Simulate(0.01f);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(ps.particleCount(), 24u);
}

TEST_F(ParticleSystemTest, EmitAtServesManyPlacesWithoutPlaying) {
    ParticleSystem& ps = Spawn(R"("playOnAwake": false, "lifetime": 0.5, "startSpeed": 2,
                                  "startColor": "#FF0000", "maxParticles": 10)");
    // Far from the places used below, so a particle that wrongly started at the emitter would be
    // noticed.
    ps.transform().SetPosition({50, 50, 50});
    Step();
    EXPECT_EQ(ps.particleCount(), 0u);
    ps.EmitAt({1, 0, 0}, 3);
    // The optional colour replaces the start colour for this call only. EmitAt adds its particles
    // immediately, without a step, and in call order, so indices 0 to 2 come from the first call
    // and 3 and 4 from this one.
    ps.EmitAt({0, 0, 7}, 2, Color{0, 1, 0, 1});
    ASSERT_EQ(ps.particleCount(), 5u);
    EXPECT_FALSE(ps.isPlaying()) << "emitting at a place does not start the system";
    for (size_t i = 0; i < 5; ++i) {
        const Particle& p = ps.particles()[i];
        EXPECT_EQ(p.position, i < 3 ? Vec3(1, 0, 0) : Vec3(0, 0, 7));
        EXPECT_EQ(p.color, i < 3 ? (Color{1, 0, 0, 1}) : (Color{0, 1, 0, 1}));
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4f);
    }
    // Five places are left out of ten, so 5 of the 100 are added and the rest are dropped without
    // an error.
    ps.EmitAt({0, 0, 0}, 100);
    EXPECT_EQ(ps.particleCount(), 10u) << "as many as fit";
    StepSeconds(0.3);
    EXPECT_EQ(ps.particleCount(), 10u) << "they fly and age while the system is stopped";
    EXPECT_NE(ps.particles()[0].position, Vec3(1, 0, 0));
    // Brings the total to 0.6 seconds, past the 0.5 second lifetime.
    StepSeconds(0.3);
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, SpeedSizeAndColourVaryWithinTheirBoundsAndChangeOverLife) {
    ParticleSystem& ps = Spawn(R"("burst": 200, "lifetime": 1, "startSpeed": 4,
        "speedRandomness": 0.5, "startSize": 0.2, "sizeRandomness": 0.25, "endSizeFactor": 3,
        "palette": ["#FF0000", "#00FF00", "#0000FF"], "maxParticles": 200)");
    // A very short step releases the burst before growth over life can noticeably change the
    // sizes.
    Step(1, 0.001f);
    ASSERT_EQ(ps.particleCount(), 200u);
    // Each starting value lies outside the possible range on the side that the first particle will
    // replace.
    float slowest = 10, fastest = 0, smallest = 10;
    int reds = 0, greens = 0, blues = 0;
    for (const Particle& p : ps.particles()) {
        const float speed = glm::length(p.velocity);
        slowest = std::min(slowest, speed);
        fastest = std::max(fastest, speed);
        smallest = std::min(smallest, p.size);
        EXPECT_LE(p.size, 0.2f + 1e-6f);
        // Adds 1 when the comparison holds. Each palette entry has a different channel at full
        // strength, so one channel is enough to identify it.
        reds += p.color.r == 1;
        greens += p.color.g == 1;
        blues += p.color.b == 1;
        EXPECT_FLOAT_EQ(p.color.r + p.color.g + p.color.b, 1) << "one palette colour each";
    }
    // Randomness only takes away from the start value: speed lies between 4 * (1 - 0.5) = 2 and 4,
    // size between 0.2 * (1 - 0.25) = 0.15 and 0.2.
    EXPECT_GE(slowest, 2 - 1e-4f);
    EXPECT_LE(fastest, 4 + 1e-4f);
    // The limits alone would also hold for a constant speed; these two checks show that the 200
    // draws spread towards both ends.
    EXPECT_LT(slowest, 2.5f);
    EXPECT_GT(fastest, 3.5f);
    EXPECT_GE(smallest, 0.15f - 1e-6f);
    // An even choice gives about 67 of each colour, so 30 leaves a wide margin.
    EXPECT_GT(reds, 30);
    EXPECT_GT(greens, 30);
    EXPECT_GT(blues, 30);
    // Half way through its life a particle is twice its start size (1 to 3 over the life).
    const float start = ps.particles()[0].startSize;
    // Simulates just the time missing to age 0.5 out of a lifetime of 1. The growth factor there
    // is 1 + (3 - 1) * 0.5 = 2, measured from startSize because `size` changes as the particle
    // ages.
    ps.Simulate(0.5f - ps.particles()[0].age);
    EXPECT_NEAR(ps.particles()[0].size, start * 2, 1e-4f);
}

TEST_F(ParticleSystemTest, DragSlowsParticlesDown) {
    ParticleSystem& free = Spawn(R"("burst": 1, "lifetime": 10, "startSpeed": 5)", "Free");
    ParticleSystem& held =
        Spawn(R"("burst": 1, "lifetime": 10, "startSpeed": 5, "drag": 2)", "Held");
    Step(1, 0.001f);
    // One second in 60 steps, the same for both systems, so drag is the only difference between
    // them.
    for (int i = 0; i < 60; ++i) {
        free.Simulate(1.0f / 60);
        held.Simulate(1.0f / 60);
    }
    EXPECT_NEAR(glm::length(free.particles()[0].velocity), 5, 1e-4f);
    const float slowed = glm::length(held.particles()[0].velocity);
    // Decay in proportion to speed would leave about 5 * e^-2 = 0.68 after a second; the bound of
    // 1 leaves room for the way the steps add up.
    EXPECT_LT(slowed, 5 * 0.2f);
    EXPECT_GT(slowed, 0);
}

TEST_F(ParticleSystemTest, EmittingAtPlacesAllocatesNothing) {
    ParticleSystem& ps = Spawn(R"("playOnAwake": false, "lifetime": 0.2, "speedRandomness": 0.5,
        "sizeRandomness": 0.5, "endSizeFactor": 0.5, "drag": 1, "palette": ["#FFFFFF", "#FF0000"],
        "maxParticles": 64)");
    // Fills the buffer to its limit and then lets everything die, so its storage is already
    // reserved when counting begins.
    ps.EmitAt({0, 0, 0}, 64);
    ps.Simulate(1);
    testing_support::CountAllocations counter;
    for (int i = 0; i < 200; ++i) {
        // Ten particles a tick for a lifetime of 0.2 seconds would come to about 120, so the loop
        // also covers calls that find the buffer full. Both forms, with and without a colour, are
        // exercised.
        ps.EmitAt({float(i), 0, 0}, 5, Color::White());
        ps.EmitAt({0, float(i), 0}, 5);
        ps.Simulate(1.0f / 60);
    }
    EXPECT_EQ(counter.count(), 0u);
    // Shows that the loop really emitted; doing nothing would allocate nothing too.
    EXPECT_GT(ps.particleCount(), 0u);
}

TEST_F(ParticleSystemTest, LiveSystemsAreListedForTheRenderer) {
    ParticleSystem& ps = Spawn(R"("burst": 1)");
    // Held by reference, so the check after SetEnabled sees the registry's current list and not an
    // old copy.
    auto& list = world().System<RenderRegistry>().particleSystems();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Get(), &ps);
    // Disables only the component. The entity stays active, and the system must still leave the
    // list within the call.
    ps.SetEnabled(false);
    EXPECT_TRUE(list.empty());
}

} // namespace
