/*
 * Bakes small box geometries directly through NavMeshBuilder::Build, with no level or navigation
 * system around it, and inspects the Detour tile that comes out. Floor supplies the walkable slab,
 * and BuildFailure turns a refused bake into its message so that tests can compare the text.
 * Between them the tests pin down grid size and bounds, the reasons for refusal, and the step
 * height up to which two surfaces stay linked.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <gmock/gmock.h>
#include <limits>

using namespace engine;

namespace {

// The box is 1 m thick and centred half a metre below y, so its top face lies exactly at y.
// Floor(10) spans -10 to 10 in x and z.
NavMeshGeometry Floor(float half, float y = 0) {
    NavMeshGeometry g;
    g.AddBox(Mat4(1), Vec3(0, y - 0.5f, 0), Vec3(2 * half, 1, 2 * half), true);
    return g;
}

// A bake that unexpectedly succeeds yields "(built)", which matches none of the expected messages,
// so the comparison fails with a readable text.
std::string BuildFailure(const NavMeshBuildSettings& s, const NavMeshGeometry& g) {
    try {
        NavMeshBuilder::Build(s, g, "Test");
    } catch (const NavMeshBuildError& e) {
        return e.what();
    }
    return "(built)";
}

} // namespace

TEST(NavMeshBuilderTest, BuildsAFloorIntoOneTileCoveringIt) {
    NavMeshBuildResult r = NavMeshBuilder::Build({}, Floor(10), "Test");
    ASSERT_TRUE(r.navMesh);
    EXPECT_GT(r.polygonCount, 0);
    EXPECT_EQ(r.gridWidth, 100); // 20 m at 0.2 m cells
    EXPECT_EQ(r.gridDepth, 100);
    EXPECT_NEAR(r.boundsMin.x, -10.0f, 1e-4f);
    EXPECT_NEAR(r.boundsMax.z, 10.0f, 1e-4f);
    const dtNavMesh& nav = *r.navMesh;
    EXPECT_EQ(nav.getMaxTiles(), 1);
    const dtMeshTile* tile = nav.getTile(0);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->header, nullptr);
    EXPECT_EQ(tile->header->polyCount, r.polygonCount);
    // Detour's default query filter passes over a polygon whose flags are 0, so a polygon left
    // unflagged would exist in the tile but never be found.
    for (int i = 0; i < tile->header->polyCount; ++i)
        EXPECT_EQ(tile->polys[i].flags, 1) << "polygon " << i;
}

TEST(NavMeshBuilderTest, GeometryThatCannotBeBakedIsRefusedWithItsReason) {
    NavMeshBuildSettings s;
    NavMeshGeometry nan = Floor(5);
    // Vertices are stored as three floats each, so index 4 is the y of the second corner.
    nan.vertices[4] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(BuildFailure(s, nan),
              "Test: the geometry has a coordinate that is not a finite number");

    NavMeshGeometry tall = Floor(5);
    tall.AddBox(Mat4(1), Vec3(0, 1000, 0), Vec3(1, 1, 1), false);
    EXPECT_THAT(BuildFailure(s, tall), testing::HasSubstr("raise cellHeight"));

    NavMeshGeometry none;
    none.AddBox(Mat4(1), Vec3(0), Vec3(1), false);
    EXPECT_EQ(BuildFailure(s, none), "Test: there is no walkable geometry to bake");

    // A floor narrower than the agent is eroded away entirely.
    s.agentRadius = 2;
    // The floor is 3 m wide and a radius of 2 m is taken off from each side, which leaves nothing.
    EXPECT_THAT(BuildFailure(s, Floor(1.5f)), testing::HasSubstr("Test: nothing walkable is left"));
}

TEST(NavMeshBuilderTest, AStepUpToMaxClimbIsWalkableAndAHigherOneIsNot) {
    // A raised platform beside the floor; the edge between them is walkable only when it is
    // a step the agent can climb.
    for (float step : {0.3f, 0.8f}) {
        NavMeshGeometry g = Floor(6);
        // The platform covers x from 0 to 6 with its top at `step`, overlapping half of the floor,
        // so the shared edge runs along x = 0.
        g.AddBox(Mat4(1), Vec3(3, step - 0.5f, 0), Vec3(6, 1, 12), true);
        NavMeshBuildResult r = NavMeshBuilder::Build({}, g, "Test");
        const dtNavMesh& nav = *r.navMesh;
        const dtMeshTile* tile = nav.getTile(0);
        // Count the regions that touch: walk polygon links from the first polygon.
        std::vector<int> seen(static_cast<size_t>(tile->header->polyCount), 0);
        std::vector<int> open{0};
        seen[0] = 1;
        while (!open.empty()) {
            const int p = open.back();
            open.pop_back();
            for (unsigned int l = tile->polys[p].firstLink; l != DT_NULL_LINK;
                 l = tile->links[l].next) {
                unsigned int salt, it, ip;
                // A link holds a packed reference; with a single tile, the polygon index `ip` is
                // enough to identify the neighbour.
                nav.decodePolyId(tile->links[l].ref, salt, it, ip);
                if (!seen[ip]) seen[ip] = 1, open.push_back(static_cast<int>(ip));
            }
        }
        const bool connected = std::count(seen.begin(), seen.end(), 1) == tile->header->polyCount;
        EXPECT_EQ(connected, step <= 0.4f) << "step " << step;
    }
}
