/*
 * Spawns small levels from JSON and checks the mesh that a NavMeshSurface bakes from the
 * NavMeshSource components in its level, as seen through the navigation system. Spawning bakes at
 * once, so most tests spawn, then sample points or send the walker somewhere. A bake that fails
 * during spawning shows up in the log, while a direct call to Bake throws. Later tests change or
 * disable a live surface and check what becomes of the mesh and of the agents standing on it.
 */
#include "tests/engine/navigation/NavigationFixture.h"

#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSource.h"

#include <gmock/gmock.h>

using namespace engine;
using navigation_test::NavigationTest;
using navigation_test::WalledLevel;

namespace {

// How far the mesh's nearest point lies from `p` (horizontally), or -1 with no mesh near.
float OffMesh(NavigationSystem& nav, const Vec3& p) {
    // Height is left out of the distance, so a mesh lying slightly above or below `p` still counts
    // as directly under it.
    Vec3 nearest;
    if (!nav.SamplePosition(p, Vec3(5, 2, 5), nearest)) return -1;
    return glm::length(Vec2(nearest.x - p.x, nearest.z - p.z));
}

} // namespace

// ---- what a bake carves ----------------------------------------------------------------------

struct CarveCase {
    // Becomes part of the gtest name, so it must be unique in the suite and hold no spaces or
    // punctuation.
    const char* name;
    // Pasted behind the level's existing children, which is why a non-empty value starts with a
    // comma.
    const char* extraChildren; // added to the walled level
    Vec3 point;
    bool walkable;
};

// NavigationTest already brings in testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class CarveTest : public NavigationTest, public testing::WithParamInterface<CarveCase> {};

TEST_P(CarveTest, TheBakeCarvesObstaclesAndKeepsOpenGround) {
    SpawnLevel(WalledLevel("", "", GetParam().extraChildren));
    ASSERT_TRUE(nav().hasNavMesh());
    const float off = OffMesh(nav(), GetParam().point);
    // Without this check the -1 for "no mesh near" would pass the walkable branch below, being
    // less than 0.05.
    ASSERT_GE(off, 0.0f);
    if (GetParam().walkable)
        EXPECT_LT(off, 0.05f);
    else
        EXPECT_GT(off, 0.4f); // pushed out past the obstacle and the agent's radius
}

// The points are chosen against the box sizes. The turned wall is 6 m long about z = 5, so it
// covers z from 2 to 8 and x from -5.2 to -4.8: (-5, 0, 7) is inside it, while x = -3.5 is 1.3 m
// clear of its side. The beam is 0.5 m thick about y = 3.5, which leaves 3.25 m of headroom. The
// kerb is just 0.2 m high, yet must carve because it is marked not walkable.
INSTANTIATE_TEST_SUITE_P(
    Places, CarveTest,
    testing::Values(
        CarveCase{"OpenGround", "", Vec3(5, 0, 5), true},
        CarveCase{"WallMiddle", "", Vec3(0, 0, 0), false},
        CarveCase{"BesideTheWallWithinTheRadius", "", Vec3(3, 0, -0.5f), false},
        CarveCase{"PastTheWallEnd", "", Vec3(7, 0, 0), true},
        CarveCase{"GroundEdgeWithinTheRadius", "", Vec3(9.8f, 0, 5), false},
        // An obstacle low enough to step onto still carves.
        CarveCase{"LowObstacle",
                  R"(, { "name": "Kerb", "position": [5, 0.1, 5],
                         "components": [ { "type": "NavMeshSource", "walkable": false, "size": [2, 0.2, 2] } ] })",
                  Vec3(5, 0, 5), false},
        // A wall turned a quarter about y runs along z.
        CarveCase{"TurnedObstacle",
                  R"(, { "name": "Turned", "position": [-5, 1, 5], "rotation": [0, 90, 0],
                         "components": [ { "type": "NavMeshSource", "walkable": false, "size": [6, 2, 0.4] } ] })",
                  Vec3(-5, 0, 7), false},
        CarveCase{"BesideTheTurnedObstacle",
                  R"(, { "name": "Turned", "position": [-5, 1, 5], "rotation": [0, 90, 0],
                         "components": [ { "type": "NavMeshSource", "walkable": false, "size": [6, 2, 0.4] } ] })",
                  Vec3(-3.5f, 0, 7), true},
        // High enough to walk under.
        CarveCase{"OverheadBeam",
                  R"(, { "name": "Beam", "position": [5, 3.5, 5],
                         "components": [ { "type": "NavMeshSource", "walkable": false, "size": [3, 0.5, 3] } ] })",
                  Vec3(5, 0, 5), true},
        // Sources that are switched off take no part.
        CarveCase{"InactiveObstacle",
                  R"(, { "name": "Gone", "active": false, "position": [5, 1, 5],
                         "components": [ { "type": "NavMeshSource", "walkable": false, "size": [3, 2, 3] } ] })",
                  Vec3(5, 0, 5), true},
        CarveCase{"DisabledObstacle",
                  R"(, { "name": "Off", "position": [5, 1, 5],
                         "components": [ { "type": "NavMeshSource", "enabled": false, "walkable": false,
                                           "size": [3, 2, 3] } ] })",
                  Vec3(5, 0, 5), true},
        CarveCase{
            "ObstacleUnderAnInactiveParent",
            R"(, { "name": "Group", "active": false, "children": [ { "name": "Crate", "position": [5, 1, 5],
                         "components": [ { "type": "NavMeshSource", "walkable": false, "size": [3, 2, 3] } ] } ] })",
            Vec3(5, 0, 5), true}),
    [](const testing::TestParamInfo<CarveCase>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, TriangleSourcesBakeWhenTheyFaceUp) {
    // Two triangles of a 10 x 10 floor, counter-clockwise seen from above, and the same floor
    // wound the other way, which faces down and is not walkable.
    const char* up = R"([[-5,0,-5],[-5,0,5],[5,0,5], [-5,0,-5],[5,0,5],[5,0,-5]])";
    // Each triangle has its last two corners swapped compared with `up`, which turns the normal
    // over without moving the floor.
    const char* down = R"([[-5,0,-5],[5,0,5],[-5,0,5], [-5,0,-5],[5,0,-5],[5,0,5]])";
    // Surface and source sit on the same entity here, so this also shows that a surface takes up
    // sources on its own entity and not just on children.
    auto floor = [](const char* tris) {
        return std::string(R"({ "name": "Floor", "components": [ { "type": "NavMeshSurface" },
                 { "type": "NavMeshSource", "shape": "Triangles", "triangles": )") +
               tris + R"( } ] })";
    };
    headless.Spawn("Up", floor(up));
    EXPECT_TRUE(nav().hasNavMesh());
    // Rules out the -1 that OffMesh gives when it finds no mesh, which the upper bound alone would
    // accept.
    EXPECT_GE(OffMesh(nav(), Vec3(0, 0, 0)), 0.0f);
    EXPECT_LT(OffMesh(nav(), Vec3(0, 0, 0)), 0.05f);

    // Emptied so that the message looked for below can come from the second floor alone.
    log().Clear();
    headless.Spawn("Down", floor(down));
    EXPECT_TRUE(
        log().Contains("NavMeshBuildError: NavMeshSurface on \"Floor\": nothing walkable is left"));
}

TEST_F(NavigationTest, AMirroredGroundIsStillWalkedOnFromAbove) {
    // The scale of -1 in x reverses the winding of the ground box. If that were not made up for,
    // its top would count as facing down and the bake would find nothing to walk on. The box is 1
    // m thick about y = -0.5, so the walker should stay near height 0.
    SpawnLevel(R"({ "name": "Mirror", "components": [ { "type": "NavMeshSurface" } ],
        "children": [ { "name": "Ground", "position": [0, -0.5, 0], "scale": [-1, 1, 1],
                        "components": [ { "type": "NavMeshSource", "size": [10, 1, 10] } ] },
                      { "name": "Walker", "position": [-3, 0, 0], "components": [ { "type": "NavMeshAgent" } ] } ] })");
    ASSERT_TRUE(nav().hasNavMesh());
    ASSERT_TRUE(Walker().SetDestination(Vec3(3, 0, 0)));
    ASSERT_TRUE(StepUntil([&] { return Arrived(Walker()); }, 5.0));
    EXPECT_NEAR(WalkerPosition().y, 0.0f, 0.15f);
}

// ---- rebaking --------------------------------------------------------------------------------

TEST_F(NavigationTest, ABakeOnRequestTakesUpTheChangedLevelAndAgentsWalkOn) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(Vec3(0, 0, 6)));
    // The agent gets a step before its distance is read, so that `detour` measures the route
    // around the wall.
    Step();
    const float detour = agent.remainingDistance();

    Child("Wall").SetActive(false);
    // The rebake is asked for explicitly after the wall is switched off; the inactive wall then
    // takes no part in it.
    level->GetComponent<NavMeshSurface>()->Bake();
    // Checked before any further step: the agent must already be on the new mesh when Bake
    // returns.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(OffMesh(nav(), Vec3(0, 0, 0)), 0.05f);
    Step();
    // The destination is not set again, so the agent has to carry it over to the new mesh and plan
    // a fresh path there.
    EXPECT_TRUE(agent.hasPath());
    // With the wall gone the way is straight. The margin of 3 m tells a new route from the old one
    // merely shortened by a step of walking.
    EXPECT_LT(agent.remainingDistance(), detour - 3.0f);
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 6.0));
    EXPECT_LT(std::abs(WalkerPosition().x), 0.1f);
}

TEST_F(NavigationTest, AFailedRebakeKeepsTheMeshInUse) {
    SpawnLevel(WalledLevel());
    NavMeshAgent& agent = Walker();
    ASSERT_TRUE(agent.SetDestination(Vec3(8, 0, -6)));
    auto* surface = level->GetComponent<NavMeshSurface>();
    // A cell size of 0 is refused, which makes the second bake fail while the mesh of the first is
    // in use.
    surface->cellSize = 0;
    // Called directly, Bake passes the error on to its caller, unlike a bake during spawning,
    // whose error is looked for in the log.
    EXPECT_THROW(surface->Bake(), NavMeshBuildError);
    EXPECT_TRUE(nav().hasNavMesh());
    EXPECT_TRUE(agent.isOnNavMesh());
    // Arriving proves that the old mesh still carries movement, not just that it is reported as
    // present.
    ASSERT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0));
}

TEST_F(NavigationTest, DisablingTheSurfaceTakesItsMeshAwayAndEnablingBakesAgain) {
    SpawnLevel(WalledLevel());
    auto* surface = level->GetComponent<NavMeshSurface>();
    surface->SetEnabled(false);
    EXPECT_FALSE(nav().hasNavMesh());
    EXPECT_FALSE(Walker().isOnNavMesh());
    // The agent is not dropped along with the mesh but counted as waiting, so enabling the surface
    // can put it back without any call on the agent itself.
    EXPECT_EQ(nav().waitingAgentCount(), 1);
    surface->SetEnabled(true);
    EXPECT_TRUE(nav().hasNavMesh());
    EXPECT_TRUE(Walker().isOnNavMesh());
}

TEST_F(NavigationTest, AnOldLevelGoingAwayLeavesTheNewLevelsMesh) {
    // Held in a local because the second spawn comes before this level is destroyed. That order
    // matters: the first surface goes away when the mesh in use is already the second one's, and
    // must not take that mesh with it.
    auto first = SpawnLevel(WalledLevel(), "First");
    auto second = headless.Spawn(
        "Second", R"({ "name": "Second", "components": [ { "type": "NavMeshSurface" } ],
        "children": [ { "name": "Ground", "position": [100, -0.5, 0],
                        "components": [ { "type": "NavMeshSource", "size": [10, 1, 10] } ] } ] })");
    world().Destroy(*first);
    // Gives the world a step after the destroy, so that the checks below see the state once the
    // old level is gone.
    Step();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->GetComponent<NavMeshSurface>()->baked());
    EXPECT_TRUE(nav().hasNavMesh());
    // The second ground lies around x = 100, far outside the search range of anything near the
    // origin, so a hit here can come from no mesh but the second level's.
    EXPECT_GE(OffMesh(nav(), Vec3(100, 0, 0)), 0.0f);
    EXPECT_LT(OffMesh(nav(), Vec3(100, 0, 0)), 0.05f);
}

// ---- broken settings -------------------------------------------------------------------------

struct BrokenCase {
    const char* name;
    // JSON text added to the surface's own fields, with a leading comma for the same reason as
    // extraChildren.
    const char* fields;
    // The part after the entity's name; the test puts the common "NavMeshSurface on" prefix in
    // front.
    const char* message;
};

class BrokenSettingTest : public NavigationTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettingTest, GivesAClearErrorNamingTheEntityAndBuildsNothing) {
    // Spawning itself must survive the bad setting: the level and its walker exist afterwards, and
    // just the mesh is absent.
    SpawnLevel(WalledLevel(GetParam().fields));
    const std::string expected =
        std::string("NavMeshBuildError: NavMeshSurface on \"Level\": ") + GetParam().message;
    EXPECT_TRUE(log().Contains(expected))
        << "log: " << ::testing::PrintToString(log().Texts(LogLevel::Error));
    EXPECT_FALSE(nav().hasNavMesh());
    EXPECT_FALSE(level->GetComponent<NavMeshSurface>()->baked());
    EXPECT_FALSE(Walker().isOnNavMesh());
    Step(3); // and nothing falls over afterwards
}

// The cases show where each range ends: the cell sizes and the agent height must be above 0, while
// a radius of exactly 0 is allowed, and 7 corners is one more than the limit. In the grid case 20
// m / 0.001 m gives 20000 cells a side, so the cell size is valid in itself and is refused for the
// grid it leads to.
INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenSettingTest,
    testing::Values(
        BrokenCase{"CellSizeZero", R"(, "cellSize": 0)", "cellSize must be above 0, got 0"},
        BrokenCase{"CellHeightNegative", R"(, "cellHeight": -0.1)",
                   "cellHeight must be above 0, got -0.1"},
        BrokenCase{"AgentHeightZero", R"(, "agentHeight": 0)",
                   "agentHeight must be above 0, got 0"},
        BrokenCase{"SlopeTooSteep", R"(, "agentMaxSlope": 95)",
                   "agentMaxSlope must be from 0 to 90 degrees, got 95"},
        BrokenCase{"NegativeRadius", R"(, "agentRadius": -1)",
                   "agentRadius must be 0 or more, got -1"},
        BrokenCase{"TooManyVerts", R"(, "vertsPerPoly": 7)",
                   "vertsPerPoly must be from 3 to 6, got 7"},
        BrokenCase{"GridTooFine", R"(, "cellSize": 0.001)",
                   "a 20 x 20 m level at cellSize 0.001 needs a 20000 x 20000 cell grid"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The crate is a source but is marked not walkable, so it can carve and offers no ground. The
// expected text speaks of a missing walkable NavMeshSource, which is something a level author can
// act on, where the builder's own message for this condition speaks of geometry.
TEST_F(NavigationTest, ALevelWithNothingWalkableSaysSo) {
    SpawnLevel(R"({ "name": "Void", "components": [ { "type": "NavMeshSurface" } ],
        "children": [ { "name": "Crate", "components": [ { "type": "NavMeshSource", "walkable": false } ] } ] })");
    EXPECT_TRUE(log().Contains("NavMeshBuildError: NavMeshSurface on \"Void\": there is no "
                               "walkable NavMeshSource under it to bake"));
    EXPECT_FALSE(nav().hasNavMesh());
}

// Four corners make one triangle and a leftover. NavMeshGeometry::AddTriangles would quietly drop
// the fourth, but a source refuses the list, and the error names the entity holding the source,
// "Bad Floor", and not the surface's entity, "Level".
TEST_F(NavigationTest, ATriangleListOfBrokenTrianglesNamesItsSource) {
    SpawnLevel(R"({ "name": "Level", "components": [ { "type": "NavMeshSurface" } ],
        "children": [ { "name": "Bad Floor", "components": [ { "type": "NavMeshSource", "shape": "Triangles",
                        "triangles": [[0,0,0],[1,0,0],[1,0,1],[0,0,1]] } ] } ] })");
    EXPECT_TRUE(log().Contains(
        "NavMeshBuildError: NavMeshSource on \"Bad Floor\": triangles holds 4 corners"));
    EXPECT_FALSE(nav().hasNavMesh());
}

// A value of the wrong type is caught while the text is loaded, before any entity is spawned, so
// it arrives as a LoadError with file and JSON path and not as a build error in the log. A number
// out of range, as in the broken settings above, is found later, by the bake.
TEST_F(NavigationTest, AWrongFieldTypeIsALoadErrorNamingTheFileAndField) {
    try {
        world().assets().LoadText("Typo", WalledLevel(R"(, "cellSize": "fine")"));
        // FAIL returns from the test, so reaching it means that loading accepted the text.
        FAIL() << "expected a load error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "Typo.json");
        EXPECT_THAT(e.jsonPath(), testing::HasSubstr("cellSize"));
        EXPECT_THAT(e.problem(), testing::HasSubstr("expected a number"));
    }
    EXPECT_FALSE(nav().hasNavMesh());
}
