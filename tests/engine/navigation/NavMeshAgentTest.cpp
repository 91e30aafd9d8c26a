/*
 * Walks NavMeshAgents over a baked level with a wall in the middle and compares what the agents
 * report with where their entities really go. The tests spawn a level, set a destination, step the
 * world and then read the agent, its Transform and the Detour crowd behind it. The sections go
 * from walking and destinations to stopping, switching agents off and on, moving them by hand, and
 * the crowd's memory use. Much depends on when a change shows: enabling, disabling and Warp show
 * at once, while edited fields, moved Transforms and new paths are checked after a Step.
 */
#include "tests/engine/navigation/NavigationFixture.h"
#include "tests/support/AllocationCounter.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

using namespace engine;
using navigation_test::NavigationTest;
using navigation_test::WalledLevel;

namespace {

// `count` more agents in rows of ten across the far side of the wall, from z = `z0` every `dz`.
std::string AgentRows(int count, const char* name, const std::string& fields, double z0,
                      double dz) {
    std::string rows;
    // i % 10 picks the column and i / 10 the row: with z0 = 2 and dz = 0.8, agent 23 stands at x =
    // -3, z = 3.6. Each entry starts with a comma, so the text must follow an existing child, and
    // fields must not be empty or the comma after the type would dangle.
    for (int i = 0; i < count; ++i)
        rows += std::string(R"(, { "name": ")") + name + R"(", "position": [)" +
                std::to_string(-9 + (i % 10) * 2) + ", 0, " + std::to_string(z0 + (i / 10) * dz) +
                R"(], "components": [ { "type": "NavMeshAgent", )" + fields + " } ] }";
    return rows;
}

const Vec3 kStart(0, 0, -6);
const Vec3 kGoal(0, 0, 6);

// The wall reaches 6 m to either side in x and 0.25 m in z. The margin widens both: 0.3 makes it
// |x| < 6.3 and |z| < 0.55.
bool InsideWall(const Vec3& p, float margin) {
    return std::abs(p.x) < 6 + margin && std::abs(p.z) < 0.25f + margin;
}

// Leaves out y, because the height of the mesh may differ a little from that of the ground and
// would spoil tight distance checks.
float Horizontal(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

} // namespace

// ---- walking ---------------------------------------------------------------------------------

struct AvoidanceCase {
    const char* name;
    int quality; // the crowd's avoidance set, -1 for none
};

class AuthoredAgentTest : public NavigationTest,
                          public testing::WithParamInterface<AvoidanceCase> {};

TEST_P(AuthoredAgentTest, AuthoredFieldsReachTheCrowd) {
    SpawnLevel(WalledLevel(
        "", std::string(R"(, "speed": 2.5, "acceleration": 6, "radius": 0.4, "height": 1.5,
                                              "obstacleAvoidance": ")") +
                GetParam().name + "\""));
    // Points into the crowd's own agent array, so the checks after the Step below read the updated
    // parameters without another lookup.
    const dtCrowdAgent* a = nav().crowd()->getAgent(Walker().crowdIndex());
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->params.maxSpeed, 2.5f);
    EXPECT_FLOAT_EQ(a->params.maxAcceleration, 6.0f);
    EXPECT_FLOAT_EQ(a->params.radius, 0.4f);
    EXPECT_FLOAT_EQ(a->params.height, 1.5f);
    const bool avoids = (a->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
    EXPECT_EQ(avoids, GetParam().quality >= 0);
    if (avoids) {
        EXPECT_EQ(a->params.obstacleAvoidanceType, GetParam().quality);
    }

    // Changed at run time, they reach it before the next step.
    Walker().radius = 0.3f;
    Walker().acceleration = 20;
    // The fields were assigned directly on the component; it is the step that has to copy them
    // into the crowd.
    Step();
    EXPECT_FLOAT_EQ(a->params.radius, 0.3f);
    EXPECT_FLOAT_EQ(a->params.maxAcceleration, 20.0f);
}

INSTANTIATE_TEST_SUITE_P(Qualities, AuthoredAgentTest,
                         testing::Values(AvoidanceCase{"None", -1}, AvoidanceCase{"Low", 0},
                                         AvoidanceCase{"Medium", 1}, AvoidanceCase{"High", 3}),
                         [](const testing::TestParamInfo<AvoidanceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(NavigationTest, AgentsOfTheLevelAreOnItsMeshAsSoonAsItIsBuilt) {
    SpawnLevel(WalledLevel());
    // No Step call comes before these checks: spawning the level is enough to bake the mesh and
    // put the walker on it.
    EXPECT_TRUE(nav().hasNavMesh());
    EXPECT_TRUE(Walker().isOnNavMesh());
    EXPECT_EQ(nav().agentCount(), 1);
    EXPECT_NEAR(WalkerPosition().y, 0.0f, 0.15f);
}

class StoppingDistanceTest : public NavigationTest, public testing::WithParamInterface<float> {};

TEST_P(StoppingDistanceTest, WalksRoundTheWallAndStopsWithinStoppingDistance) {
    const float stopping = GetParam();
    SpawnLevel(WalledLevel("", R"(, "stoppingDistance": )" + std::to_string(stopping)));
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(kGoal));

    // Starts with the position before the first step; the predicate below then adds one whenever
    // it is evaluated, so it records the walk as well as testing for arrival.
    std::vector<Vec3> track{WalkerPosition()};
    const bool arrived = StepUntil(
        [&] {
            track.push_back(WalkerPosition());
            return Arrived(agent);
        },
        20.0);
    ASSERT_TRUE(arrived) << "stopped at " << WalkerPosition().x << ", " << WalkerPosition().z;

    // It went round an end of the wall, never through it.
    float widest = 0;
    for (size_t i = 0; i < track.size(); ++i) {
        EXPECT_FALSE(InsideWall(track[i], 0.3f)) << "at " << track[i].x << ", " << track[i].z;
        widest = std::max(widest, std::abs(track[i].x));
        // A change of sign in z between two samples means the agent has just passed the wall's
        // line. At that moment it must be more than 6 m out in x, beyond the end of the wall.
        if (i > 0 && (track[i - 1].z < 0) != (track[i].z < 0)) {
            EXPECT_GT(std::abs(track[i].x), 6.0f);
        }
    }
    EXPECT_GT(widest, 6.0f);

    const float left = Horizontal(WalkerPosition(), kGoal);
    // For a stopping distance of 2 the walker must end between 1.0 and 2.06 m from the goal. For 0
    // the lower bound is -1 and cannot fail.
    EXPECT_LE(left, stopping + 0.06f);
    // Braking from full speed may carry it a little inside, not all the way.
    EXPECT_GE(left, stopping - 1.0f);
    // And it stays stopped.
    const Vec3 stoppedAt = WalkerPosition();
    StepSeconds(1.0);
    EXPECT_LT(glm::distance(WalkerPosition(), stoppedAt), 0.01f);
    // Arriving keeps the path, so hasPath alone does not tell a walking agent from one that has
    // arrived.
    EXPECT_TRUE(agent.hasPath());
}

INSTANTIATE_TEST_SUITE_P(Distances, StoppingDistanceTest, testing::Values(0.0f, 0.5f, 2.0f));

TEST_F(NavigationTest, AgentWalksAtItsSpeedAndFacesWhereItGoes) {
    // With an acceleration of 100, full speed is reached in 0.02 s, so 1.5 s at speed 2 should
    // cover close to 3 m.
    SpawnLevel(WalledLevel("", R"(, "speed": 2.0, "acceleration": 100)"));
    NavMeshAgent& agent = Walker();
    // Due east along the open ground south of the wall.
    ASSERT_TRUE(agent.SetDestination(Vec3(8, 0, -6)));
    StepSeconds(1.5);
    EXPECT_NEAR(glm::length(agent.velocity()), 2.0f, 0.1f);
    EXPECT_NEAR(WalkerPosition().x, 2.0f * 1.5f, 0.4f);
    const Vec3 forward = Child("Walker").transform().forward();
    EXPECT_GT(forward.x, 0.99f); // a positive turn about y takes +z to +x
}

TEST_F(NavigationTest, TurningIsLimitedByAngularSpeed) {
    SpawnLevel(WalledLevel("", R"(, "angularSpeed": 90, "acceleration": 100)"));
    NavMeshAgent& agent = Walker();
    // Facing +z; the target is straight west, a quarter turn away.
    ASSERT_TRUE(agent.SetDestination(Vec3(-8, 0, -6)));
    StepSeconds(0.5);
    const Vec3 f = Child("Walker").transform().forward();
    // Measured from +z towards -x: facing +z gives 0 and due west gives 90. Half a second at 90
    // degrees a second makes 45.
    const float turned = glm::degrees(std::atan2(-f.x, f.z));
    EXPECT_NEAR(turned, 45.0f, 5.0f);
    StepSeconds(1.0);
    EXPECT_LT(Child("Walker").transform().forward().x, -0.99f);
}

// ---- destinations ----------------------------------------------------------------------------

struct OffMeshCase {
    const char* name;
    Vec3 target;
    Vec3 low, high; // where the destination must land
};

class OffMeshDestinationTest : public NavigationTest,
                               public testing::WithParamInterface<OffMeshCase> {};

TEST_P(OffMeshDestinationTest, GoesToTheNearestPointOfTheMesh) {
    const OffMeshCase& c = GetParam();
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(c.target));
    const Vec3 d = agent.destination();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(d[axis], c.low[axis])
            << "axis " << axis << " of " << d.x << ", " << d.y << ", " << d.z;
        EXPECT_LE(d[axis], c.high[axis])
            << "axis " << axis << " of " << d.x << ", " << d.y << ", " << d.z;
    }
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 20.0));
    // Measured against the point that destination() reported; the target as given may lie beyond
    // the mesh, above it or in the wall.
    EXPECT_LT(Horizontal(WalkerPosition(), d), 0.1f);
}

// The boxes say what nearest means. From x = 15 it is back inside the mesh's edge; from 6 m up it
// is straight below, with x and z kept; from (2, -0.1) in the wall it is the south side, since
// -0.1 is nearer that face.
INSTANTIATE_TEST_SUITE_P(
    Targets, OffMeshDestinationTest,
    testing::Values(OffMeshCase{"BeyondTheEdge", Vec3(15, 0, -6), Vec3(8.6f, -0.2f, -6.3f),
                                Vec3(9.9f, 0.2f, -5.7f)},
                    OffMeshCase{"HighAbove", Vec3(3, 6, -3), Vec3(2.9f, -0.2f, -3.1f),
                                Vec3(3.1f, 0.2f, -2.9f)},
                    OffMeshCase{"InsideTheWall", Vec3(2, 0, -0.1f), Vec3(1.8f, -0.2f, -1.2f),
                                Vec3(2.2f, 0.2f, -0.7f)}),
    [](const testing::TestParamInfo<OffMeshCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, ADestinationFarFromAnyMeshIsRefusedAndTheOldPathKept) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(Vec3(5, 0, -6)));
    const Vec3 before = agent.destination();
    // A refusal returns false and must change nothing: the old destination is still reported, and
    // the walk below still ends there.
    EXPECT_FALSE(agent.SetDestination(Vec3(900, 0, 900)));
    EXPECT_EQ(agent.destination(), before);
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0));
    EXPECT_LT(Horizontal(WalkerPosition(), Vec3(5, 0, -6)), 0.1f);
}

TEST_F(NavigationTest, ResetPathDropsThePathAndTheAgentComesToRest) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(Vec3(8, 0, -6)));
    StepSeconds(1.0);
    agent.ResetPath();
    // These checks run before any step: without a path the remaining distance is 0 and the
    // destination is the agent's own position.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.destination(), WalkerPosition());
    // The first second is for braking; the rest position is taken after it and must then hold for
    // another second. The last check shows that the agent stopped well short of x = 8.
    StepSeconds(1.0);
    const Vec3 rest = WalkerPosition();
    StepSeconds(1.0);
    EXPECT_LT(glm::distance(WalkerPosition(), rest), 0.01f);
    EXPECT_LT(rest.x, 6.0f);
}

TEST_F(NavigationTest, RemainingDistanceFollowsThePathRoundTheWall) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(kGoal));
    // The path is worked out in the step after SetDestination, so it is pending until then.
    EXPECT_TRUE(agent.pathPending());
    Step();
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    // Round an end of the wall: at least twice the hypotenuse to the corner, not the 12 m line.
    const float aroundTheCorner = 2.0f * std::sqrt(6.6f * 6.6f + 6.0f * 6.0f);
    // The corner is taken 6.6 m out and 6 m along: 2 * sqrt(79.56) is about 17.84, so the distance
    // must lie between 17.34 and 19.34.
    EXPECT_GT(agent.remainingDistance(), aroundTheCorner - 0.5f);
    EXPECT_LT(agent.remainingDistance(), aroundTheCorner + 1.5f);
}

struct NudgeCase {
    const char* name;
    float pastStopping; // how far beyond its stopping distance the arrived agent is put
    bool walksBack;
};

class ArrivedAgentNudge : public NavigationTest, public testing::WithParamInterface<NudgeCase> {};

TEST_P(ArrivedAgentNudge, StaysForALittleAndWalksBackForALot) {
    // An enemy at its target is jostled by others all the time; only a real shove sends it back.
    const NudgeCase& c = GetParam();
    constexpr float kStopping = 1.5f;
    const Vec3 goal(8, 0, -6);
    // Quick to brake, so it stops at its stopping distance and the nudges are short pushes.
    SpawnLevel(WalledLevel("", R"(, "stoppingDistance": 1.5, "acceleration": 100)"));
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0));
    ASSERT_NEAR(Horizontal(WalkerPosition(), goal), kStopping, 0.1f);

    Transform& t = Child("Walker").transform();
    // West of the goal, the side the walker came from: 1.5 + 0.05 puts it at x = 6.45, and 1.5 +
    // 0.6 at x = 5.9.
    const Vec3 nudged = goal - Vec3(kStopping + c.pastStopping, 0, 0);
    t.SetPosition(Vec3(nudged.x, t.position().y, nudged.z));
    Step();
    // Separates two failures: if the agent were put straight back in this step, the checks below
    // would pass or fail for the wrong reason.
    ASSERT_LT(Horizontal(t.position(), nudged), 0.02f) << "the nudge itself went through";
    StepSeconds(2.0);
    if (c.walksBack) {
        EXPECT_LE(Horizontal(t.position(), goal), kStopping + 0.06f);
        EXPECT_TRUE(Arrived(agent));
    } else {
        EXPECT_LT(Horizontal(t.position(), nudged), 0.01f);
    }
}

// 0.05 m past the stopping distance must be put up with and 0.6 m must not; the limit between them
// is not fixed here.
INSTANTIATE_TEST_SUITE_P(Nudges, ArrivedAgentNudge,
                         testing::Values(NudgeCase{"ALittle", 0.05f, false},
                                         NudgeCase{"WellPast", 0.6f, true}),
                         [](const testing::TestParamInfo<NudgeCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- stopping and pausing --------------------------------------------------------------------

TEST_F(NavigationTest, IsStoppedHaltsTheAgentAtOnceAndClearingItWalksOn) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(kGoal));
    StepSeconds(1.0);
    ASSERT_GT(glm::length(agent.velocity()), 1.0f);

    agent.isStopped = true;
    // One step takes the velocity to nothing, so isStopped does not brake by the agent's
    // acceleration.
    Step();
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    const Vec3 held = WalkerPosition();
    StepSeconds(2.0);
    EXPECT_LT(glm::distance(WalkerPosition(), held), 0.01f);
    // The path outlives the halt, which is why no new SetDestination is needed to walk on.
    EXPECT_TRUE(agent.hasPath());

    agent.isStopped = false;
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 20.0));
    EXPECT_LT(Horizontal(WalkerPosition(), kGoal), 0.1f);
}

// A held agent does no steering work of its own, yet walkers still go round it; once it walks
// again it steers as before.
TEST_F(NavigationTest, AHeldAgentSkipsSteeringButIsStillWalkedRound) {
    SpawnLevel(WalledLevel("", "", R"(, { "name": "Post", "position": [-5, 0, -6],
        "components": [ { "type": "NavMeshAgent", "radius": 0.5 } ] })"));
    NavMeshAgent& post = *Child("Post").GetComponent<NavMeshAgent>();
    // Looks the agent up again on each call, so the flags are those the crowd holds at that
    // moment.
    const auto flags = [&] {
        return nav().crowd()->getAgent(post.crowdIndex())->params.updateFlags;
    };
    constexpr int kSteering = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    ASSERT_EQ(flags() & kSteering, kSteering);

    post.isStopped = true;
    Step();
    EXPECT_EQ(flags() & kSteering, 0);
    // The walker's straight line to its goal runs through the post.
    NavMeshAgent& walker = Walker();
    ASSERT_TRUE(walker.SetDestination(Vec3(-8, 0, -6)));
    float closest = 1e9f;
    ASSERT_TRUE(StepUntil(
        [&] {
            closest = std::min(closest,
                               Horizontal(WalkerPosition(), Child("Post").transform().position()));
            return WalkerPosition().x < -7.0f; // past it
        },
        10.0))
        << "walker held up at " << WalkerPosition().x << ", " << WalkerPosition().z;
    EXPECT_GT(closest, 0.6f); // never inside it (radii 0.5 and 0.5, some overlap allowed)
    // Going round is the walker's part: the held post must not be shoved out of its place either.
    EXPECT_LT(Horizontal(Child("Post").transform().position(), Vec3(-5, 0, -6)), 0.1f);

    post.isStopped = false;
    Step();
    EXPECT_EQ(flags() & kSteering, kSteering);
}

TEST_F(NavigationTest, SpeedZeroStopsAtOnceAndASpeedRaiseWalksFaster) {
    SpawnLevel(WalledLevel("", R"(, "acceleration": 100)"));
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(Vec3(9, 0, -6)));
    StepSeconds(0.5);
    agent.speed = 0;
    // Zero speed acts like isStopped: the agent halts within one step, and the path is kept for
    // when the speed is raised.
    Step();
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    const Vec3 held = WalkerPosition();
    StepSeconds(1.0);
    EXPECT_LT(glm::distance(WalkerPosition(), held), 0.01f);
    agent.speed = 5.0f;
    StepSeconds(0.5);
    EXPECT_NEAR(glm::length(agent.velocity()), 5.0f, 0.2f);
}

TEST_F(NavigationTest, NothingMovesAtTimeScaleZero) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(kGoal));
    StepSeconds(0.5);
    world().time().timeScale = 0;
    const Vec3 paused = WalkerPosition();
    StepSeconds(1.0);
    // Compared exactly, not within a tolerance: while paused the steps still run, but none may
    // move the walker at all.
    EXPECT_EQ(WalkerPosition(), paused);
    world().time().timeScale = 1;
    StepSeconds(0.5);
    EXPECT_GT(glm::distance(WalkerPosition(), paused), 0.5f);
}

// ---- enabling and disabling ------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    // Plain function pointers, so a lambda given here must have no captures; on must undo what off
    // did.
    void (*off)(Entity&);
    void (*on)(Entity&);
};

class SwitchOffTest : public NavigationTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchOffTest, SwitchingOffLeavesTheCrowdAndOnAgainWorksFromANewPlace) {
    SpawnLevel(WalledLevel());
    Entity& walker = Child("Walker");
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(kGoal));
    StepSeconds(1.0);

    GetParam().off(walker);
    // Checked without a step: switching off takes the agent out of the crowd and drops its path at
    // once, and from then on SetDestination returns false.
    EXPECT_EQ(nav().agentCount(), 0);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.SetDestination(kGoal));
    const Vec3 left = walker.transform().position();
    StepSeconds(1.0);
    EXPECT_EQ(walker.transform().position(), left);

    // Moved while off. Switching on has to read this new place rather than go back to where the
    // agent left the crowd.
    walker.transform().SetPosition(Vec3(7, 0, 7));
    GetParam().on(walker);
    EXPECT_EQ(nav().agentCount(), 1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath()); // the old path went with the switch-off
    EXPECT_LT(Horizontal(walker.transform().position(), Vec3(7, 0, 7)), 0.05f);
    ASSERT_TRUE(agent.SetDestination(Vec3(-7, 0, 7)));
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0));
    EXPECT_LT(Horizontal(walker.transform().position(), Vec3(-7, 0, 7)), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchOffTest,
    testing::Values(SwitchCase{"Component",
                               [](Entity& e) { e.GetComponent<NavMeshAgent>()->SetEnabled(false); },
                               [](Entity& e) { e.GetComponent<NavMeshAgent>()->SetEnabled(true); }},
                    SwitchCase{"Entity", [](Entity& e) { e.SetActive(false); },
                               [](Entity& e) { e.SetActive(true); }}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, APooledAgentReusesItsCrowdSlot) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    const int slot = agent.crowdIndex();
    const int capacity = nav().crowdCapacity();
    // A slot that was not given back would show up over 500 rounds as another index or a larger
    // capacity. The places cycle through x = -3 to 3.
    for (int i = 0; i < 500; ++i) {
        agent.SetEnabled(false);
        Child("Walker").transform().SetPosition(Vec3(float(i % 7) - 3.0f, 0, -6));
        agent.SetEnabled(true);
        ASSERT_TRUE(agent.SetDestination(Vec3(0, 0, -3)));
        Step();
    }
    EXPECT_EQ(agent.crowdIndex(), slot);
    EXPECT_EQ(nav().crowdCapacity(), capacity);
    EXPECT_EQ(nav().agentCount(), 1);
}

TEST_F(NavigationTest, TheCrowdGrowsWithoutLosingWalkersOrTheirPaths) {
    SpawnLevel(WalledLevel("", "", AgentRows(100, "Extra", R"("radius": 0.3)", 2, 0.8)));
    EXPECT_EQ(nav().agentCount(), 101);
    EXPECT_GE(nav().crowdCapacity(), 101);
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(Vec3(8, 0, -6)));
    Step();
    // Growing again mid-walk keeps the walker on its way (the newcomers stand well aside).
    for (int i = 0; i < 40; ++i) {
        // The 40 newcomers fill x = -9 to -4.95 and z = -9 to -7.65, off the walker's line along z
        // = -6. They bring the count to 141.
        Entity& e = world().CreateEntity("Late", level.Get());
        e.transform().SetPosition(Vec3(-9 + (i % 10) * 0.45f, 0, -9 + (i / 10) * 0.45f));
        e.AddComponent<NavMeshAgent>().radius = 0.2f;
    }
    EXPECT_EQ(nav().agentCount(), 141);
    EXPECT_TRUE(agent.hasPath());
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 15.0));
    EXPECT_LT(Horizontal(WalkerPosition(), Vec3(8, 0, -6)), 0.3f);
}

// ---- placement, pushes and warps --------------------------------------------------------------

TEST_F(NavigationTest, APushSlidesTheAgentAndItWalksOnFromThere) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(Vec3(8, 0, -6)));
    StepSeconds(0.5);
    Transform& t = Child("Walker").transform();
    // Sideways to the walk, and short enough to count as a push: the agent slides there and keeps
    // its path.
    const Vec3 pushed = t.position() + Vec3(0, 0, -0.8f);
    t.SetPosition(pushed);
    Step();
    EXPECT_LT(Horizontal(t.position(), pushed), 0.2f);
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0));
    EXPECT_LT(Horizontal(t.position(), Vec3(8, 0, -6)), 0.1f);
}

TEST_F(NavigationTest, APushIntoTheWallIsStoppedAtItsEdge) {
    SpawnLevel(WalledLevel());
    Transform& t = Child("Walker").transform();
    // Brings the walker close to the wall first, so that the second move is short enough to be
    // treated as a slide.
    t.SetPosition(Vec3(0, 0, -1.2f));
    Step();
    // Less than a nudge away, across the carved edge: it slides up to the edge only.
    t.SetPosition(Vec3(0, 0, -0.4f));
    Step();
    // The step writes the corrected place back to the Transform: the test asked for z = -0.4 but
    // must read a value below -0.7.
    EXPECT_LT(t.position().z, -0.7f);
    EXPECT_FALSE(InsideWall(t.position(), 0.4f));
}

TEST_F(NavigationTest, PlacingTheEntityElsewhereMovesTheAgentThereStillHeadingForItsGoal) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(kGoal));
    StepSeconds(0.5);
    Transform& t = Child("Walker").transform();
    t.SetPosition(Vec3(0, 0, 3)); // north of the wall now
    Step();
    EXPECT_LT(Horizontal(t.position(), Vec3(0, 0, 3)), 0.2f);
    // Either will do, since the path may still be being worked out from the new place.
    EXPECT_TRUE(agent.hasPath() || agent.pathPending());
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 3.0)); // straight on, no detour
    EXPECT_LT(Horizontal(t.position(), kGoal), 0.1f);
}

TEST_F(NavigationTest, WarpMovesAtOnceAndDropsThePath) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(kGoal));
    StepSeconds(0.5);
    // The target is 0.5 above the ground; the agent must land on the mesh. No step is needed, and
    // unlike a moved Transform, Warp drops the path.
    ASSERT_TRUE(agent.Warp(Vec3(5, 0.5f, 5)));
    EXPECT_LT(Horizontal(WalkerPosition(), Vec3(5, 0, 5)), 0.01f);
    EXPECT_NEAR(WalkerPosition().y, 0.0f, 0.15f);
    EXPECT_FALSE(agent.hasPath());
    const Vec3 at = WalkerPosition();
    EXPECT_FALSE(agent.Warp(Vec3(60, 0, 60)));
    EXPECT_EQ(WalkerPosition(), at);
    StepSeconds(0.5);
    EXPECT_LT(glm::distance(WalkerPosition(), at), 0.01f);
}

TEST_F(NavigationTest, AnAgentOffTheMeshWaitsUntilItIsMovedOntoIt) {
    SpawnLevel(WalledLevel());
    Entity& stray = world().CreateEntity("Stray", level.Get());
    stray.transform().SetPosition(Vec3(40, 0, 0));
    auto& agent = stray.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(log().Contains("NavMeshAgent on \"Stray\": no navmesh near (40.00, 0.00, 0.00)"));
    Step(3);
    EXPECT_EQ(nav().waitingAgentCount(), 1);
    // A waiting agent is tried again in later steps, so moving the entity is enough; nothing has
    // to be enabled anew.
    stray.transform().SetPosition(Vec3(3, 0, 3));
    Step();
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_EQ(nav().waitingAgentCount(), 0);
}

TEST_F(NavigationTest, AnAgentEnabledBeforeAnyMeshJoinsWhenOneIsBakedAndKeepsItsDestination) {
    // Created before SpawnLevel and not under the level, so there is no mesh for it to join yet.
    Entity& early = world().CreateEntity("Early");
    early.transform().SetPosition(Vec3(-5, 0, -5));
    auto& agent = early.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    // Without a mesh the destination is accepted and kept pending, whereas a switched-off agent
    // refuses it.
    EXPECT_TRUE(agent.SetDestination(Vec3(-5, 0, 5)));
    EXPECT_TRUE(agent.pathPending());
    Step(2);
    EXPECT_EQ(early.transform().position(), Vec3(-5, 0, -5));

    SpawnLevel(WalledLevel());
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 20.0));
    EXPECT_LT(Horizontal(early.transform().position(), Vec3(-5, 0, 5)), 0.1f);
}

// ---- cost ------------------------------------------------------------------------------------

TEST_F(NavigationTest, PooledAgentsHoldTheirCrowdSlotsFromTheStart) {
    // A pool of 100 made off: the crowd is sized for them all while the level is built, and
    // bringing them all out at once neither grows it nor allocates.
    SpawnLevel(WalledLevel("", "", AgentRows(100, "Pooled", R"("enabled": false)", 2, 0.8)));
    // agentCount leaves out the disabled pool; madeAgentCount includes it, and the crowd's
    // capacity must cover the larger number.
    EXPECT_EQ(nav().agentCount(), 1);
    EXPECT_EQ(nav().madeAgentCount(), 101);
    const int capacity = nav().crowdCapacity();
    EXPECT_GE(capacity, 101);
    std::vector<NavMeshAgent*> agents;
    // true brings in the disabled ones as well. The vector is filled here, ahead of the counting.
    level->GetComponentsInChildren<NavMeshAgent>(agents, true);
    dtAllocSetCustom([](size_t size, dtAllocHint) { return testing_support::CountedMalloc(size); },
                     testing_support::CountedFree);
    {
        // Lives just for this block, so that it covers the enabling and one step and nothing
        // after.
        testing_support::CountAllocations counting;
        for (NavMeshAgent* a : agents)
            a->SetEnabled(true);
        Step();
        EXPECT_EQ(counting.count(), 0u);
    }
    dtAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(nav().agentCount(), 101);
    EXPECT_EQ(nav().crowdCapacity(), capacity);
    for (NavMeshAgent* a : agents)
        if (a != &Walker()) world().DestroyImmediate(a->entity());
    // Destroying an agent, unlike disabling it, takes it out of madeAgentCount.
    EXPECT_EQ(nav().madeAgentCount(), 1);
    EXPECT_EQ(nav().agentCount(), 1);
}

TEST_F(NavigationTest, AWalkingCrowdAndItsPoolAllocateNothingPerFrame) {
    SpawnLevel(WalledLevel("", "", AgentRows(30, "Extra", R"("radius": 0.3)", 3, 2)));
    std::vector<NavMeshAgent*> agents;
    level->GetComponentsInChildren<NavMeshAgent>(agents);
    for (NavMeshAgent* a : agents) {
        const Vec3 p = a->transform().position();
        // Mirrors x and keeps to the same side of the wall, so the agents cross one another's way
        // and have to steer.
        ASSERT_TRUE(a->SetDestination(Vec3(-p.x, 0, p.z > 0 ? 8.0f : -8.0f)));
    }
    // Lets the first paths be worked out, so that one-time allocations fall before the counting.
    Step(10);

    // Detour allocates through its own hook, not operator new: count those too.
    dtAllocSetCustom([](size_t size, dtAllocHint) { return testing_support::CountedMalloc(size); },
                     testing_support::CountedFree);
    testing_support::CountAllocations counting;
    // Over 120 frames the tests on frame % 10 pick the same few agents: 1, 11 and 21 are pooled,
    // 6, 16 and 26 are stopped or released, and 8, 18 and 28 are pushed, four times apiece. Index
    // 0 is left out.
    for (int frame = 0; frame < 120; ++frame) {
        NavMeshAgent& pooled = *agents[1 + frame % 30];
        if (frame % 10 == 0) {
            // Back to the pool and out again, as a spawner does.
            pooled.SetEnabled(false);
            pooled.transform().SetPosition(Vec3(-8, 0, 8));
            pooled.SetEnabled(true);
            pooled.SetDestination(Vec3(8, 0, 8));
        }
        if (frame % 10 == 5) pooled.isStopped = !pooled.isStopped;
        if (frame % 10 == 7) pooled.transform().Translate(Vec3(0.2f, 0, 0));
        Step();
    }
    EXPECT_EQ(counting.count(), 0u);
}
