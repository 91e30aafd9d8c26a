/*
 * Bakes triangles and obstacle volumes into a Detour navmesh, running the Recast steps in a fixed
 * order where each one consumes the result of the one before. Settings, geometry and grid size are
 * checked first, so bad input fails before large buffers are allocated. Every failure leaves as a
 * NavMeshBuildError that starts with the owner's name, and the Recast buffers sit in owning
 * pointers, so a throw at any step releases them. The finished mesh moves out in the result along
 * with the grid size and bounds.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <cmath>
#include <fmt/format.h>

namespace engine {

namespace {

// Polygon flag every walkable polygon carries (the default query filter includes it).
constexpr unsigned short kWalkFlag = 1;

// Keeps Recast's first error line, so a failed step can say why.
class BuildContext : public rcContext {
public:
    // Passing true turns logging on; with it off, Recast would not call doLog and firstError would
    // stay empty.
    BuildContext() : rcContext(true) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(msg, static_cast<size_t>(len));
    }
};

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
// One deleter with an overload for each Recast type lets the same alias own all the intermediate
// buffers.
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

[[noreturn]] void Fail(const std::string& owner, const std::string& problem) {
    throw NavMeshBuildError(owner + ": " + problem);
}

void Require(bool ok, const std::string& owner, const char* name, float value, const char* rule) {
    // The finite test catches what a range rule lets through: an infinite radius satisfies "0 or
    // more".
    if (!ok || !std::isfinite(value))
        Fail(owner, fmt::format("{} must be {}, got {}", name, rule, value));
}

// Prefers Recast's own message and falls back to the step's name when nothing was logged, as when
// an allocation returned null.
void Check(bool ok, BuildContext& ctx, const std::string& owner, const char* step) {
    if (ok) return;
    Fail(owner, ctx.firstError.empty()
                    ? fmt::format("the navmesh could not be built ({} failed)", step)
                    : fmt::format("the navmesh could not be built: {}", ctx.firstError));
}

} // namespace

void NavMeshBuilder::Validate(const NavMeshBuildSettings& s, const std::string& owner) {
    Require(s.agentRadius >= 0, owner, "agentRadius", s.agentRadius, "0 or more");
    Require(s.agentHeight > 0, owner, "agentHeight", s.agentHeight, "above 0");
    Require(s.agentMaxClimb >= 0, owner, "agentMaxClimb", s.agentMaxClimb, "0 or more");
    Require(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90, owner, "agentMaxSlope", s.agentMaxSlope,
            "from 0 to 90 degrees");
    Require(s.cellSize > 0, owner, "cellSize", s.cellSize, "above 0");
    Require(s.cellHeight > 0, owner, "cellHeight", s.cellHeight, "above 0");
    Require(s.minRegionArea >= 0, owner, "minRegionArea", s.minRegionArea, "0 or more");
    Require(s.mergeRegionArea >= 0, owner, "mergeRegionArea", s.mergeRegionArea, "0 or more");
    Require(s.edgeMaxLength >= 0, owner, "edgeMaxLength", s.edgeMaxLength, "0 or more");
    Require(s.edgeMaxError >= 0, owner, "edgeMaxError", s.edgeMaxError, "0 or more");
    Require(s.detailSampleDistance >= 0, owner, "detailSampleDistance", s.detailSampleDistance,
            "0 or more");
    Require(s.detailSampleMaxError >= 0, owner, "detailSampleMaxError", s.detailSampleMaxError,
            "0 or more");
    // Detour polygons have room for DT_VERTS_PER_POLYGON vertices, so a larger value could not be
    // turned into a tile.
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON)
        Fail(owner, fmt::format("vertsPerPoly must be from 3 to {}, got {}", DT_VERTS_PER_POLYGON,
                                s.vertsPerPoly));
}

NavMeshBuildResult NavMeshBuilder::Build(const NavMeshBuildSettings& s, const NavMeshGeometry& geo,
                                         const std::string& owner) {
    Validate(s, owner);
    if (!geo.HasWalkable()) Fail(owner, "there is no walkable geometry to bake");
    // A NaN or infinite coordinate would spoil the bounds, and with them the grid size worked out
    // below.
    for (float v : geo.vertices)
        if (!std::isfinite(v))
            Fail(owner, "the geometry has a coordinate that is not a finite number");

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast needs at least three cells of headroom to tell floors from ceilings.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
    // Climb rounds down while headroom and radius round up, so each errs on the strict side. With
    // the defaults, a climb of 0.4 m over 0.1 m cells gives 4 cells, and a radius of 0.5 m over
    // 0.2 m cells gives 2.5, raised to 3.
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (s.cellSize * s.cellSize));
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    // A step under 0.9 cells switches height sampling off. The default of 6 cells of 0.2 m samples
    // every 1.2 m.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    const int nv = geo.vertexCount();
    const int nt = geo.triangleCount();
    rcCalcBounds(geo.vertices.data(), nv, cfg.bmin, cfg.bmax);
    // The cell counts are multiplied as doubles, so a huge level cannot overflow an int before the
    // limit is tested. At cellSize 0.2, a 400 x 400 m level needs 2000 x 2000 = 4,000,000 cells
    // and fits under 4,194,304; a 500 x 500 m one needs 6,250,000 and is refused.
    const double cellsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
    const double cellsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (cellsX * cellsZ > static_cast<double>(kMaxGridCells))
        Fail(owner,
             fmt::format(
                 "a {:.0f} x {:.0f} m level at cellSize {} needs a {:.0f} x {:.0f} cell grid, "
                 "more than the {} cells a bake may use; raise cellSize",
                 cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2], s.cellSize, cellsX, cellsZ,
                 kMaxGridCells));
    // Heightfield spans store heights in a limited number of bits, and rasterisation clamps
    // whatever lies above, which would flatten the top of the level.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > RC_SPAN_MAX_HEIGHT)
        Fail(owner,
             fmt::format(
                 "the level is {} m tall, more than {} cells of cellHeight {}; raise cellHeight",
                 cfg.bmax[1] - cfg.bmin[1], RC_SPAN_MAX_HEIGHT, s.cellHeight));
    // Here cfg.height is the number of cells along z, not a vertical size.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    Check(solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch),
          ctx, owner, "heightfield");

    // Walkable ground is what its slope allows; blocking geometry never is.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geo.vertices.data(), nv,
                            geo.triangles.data(), nt, areas.data());
    // The slope test has also marked the flat tops of blocking geometry, so they are cleared
    // again. Their triangles are still rasterised, which keeps them solid.
    for (int i = 0; i < nt; ++i)
        if (!geo.walkable[static_cast<size_t>(i)]) areas[static_cast<size_t>(i)] = RC_NULL_AREA;
    Check(rcRasterizeTriangles(&ctx, geo.vertices.data(), nv, geo.triangles.data(), areas.data(),
                               nt, *solid, cfg.walkableClimb),
          ctx, owner, "rasterisation");

    // This filter can make spans walkable, while the next two only take walkability away. Run
    // after them, it could bring back ledges they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    Check(chf &&
              rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf),
          ctx, owner, "compaction");
    // The compact field replaces the solid one from here on; freeing it now lowers the peak memory
    // of the bake.
    solid.reset();

    // Obstacles carve before erosion, so agents keep their radius from them as from walls
    // (low ones an agent could step over included).
    std::vector<float> poly;
    for (const NavMeshVolume& vol : geo.volumes) {
        poly.clear();
        for (const Vec2& p : vol.footprint)
            poly.insert(poly.end(), {p.x, vol.minY, p.y});
        // The footprint's second coordinate is world z. The height range is widened so that ground
        // up to one climb below the volume is carved too, and so are surfaces that voxel rounding
        // lifts just above its top. A volume from y = 1 to 3 with the default settings carves from
        // 0.6 to 3.2.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(vol.footprint.size()),
                             vol.minY - s.agentMaxClimb, vol.maxY + 2 * s.cellHeight, RC_NULL_AREA,
                             *chf);
    }
    Check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), ctx, owner, "erosion");
    // Region building reads this distance field, and the field must see the eroded area, so these
    // three steps cannot be swapped.
    Check(rcBuildDistanceField(&ctx, *chf), ctx, owner, "distance field");
    Check(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), ctx, owner,
          "regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    Check(contours &&
              rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours),
          ctx, owner, "contours");
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    Check(pmesh && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh), ctx, owner,
          "polygon mesh");
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Reads surface heights from the compact field, which is why that field is released only after
    // this call.
    Check(dmesh && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh),
          ctx, owner, "detail mesh");
    chf.reset();
    contours.reset();
    // An empty mesh is not an error to Recast, so the steps above can all succeed and still leave
    // no polygons.
    if (pmesh->npolys == 0)
        Fail(
            owner,
            "nothing walkable is left once obstacles, ledges and the agent's radius are taken off");
    // Detour refuses this many vertices because it indexes them with 16 bits; testing here gives a
    // message that names the setting to change.
    if (pmesh->nverts >= 0xffff)
        Fail(owner, "the navmesh has too many vertices for one tile; raise cellSize");

    // A polygon whose flags are 0 is rejected by Detour's default filter, so without this loop
    // queries would find no ground.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // The parameters only borrow the arrays of pmesh and dmesh, so both must outlive
    // dtCreateNavMeshData, which packs them into a buffer of its own.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts of the same names in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        Fail(owner, "the navmesh data could not be made from the baked polygons");
    NavMeshHandle nav(dtAllocNavMesh());
    if (!nav) {
        // No mesh has taken the buffer over yet, so it has to be freed by hand before the throw.
        dtFree(data);
        Fail(owner, "out of memory for the navmesh");
    }
    // With DT_TILE_FREE_DATA the mesh owns `data` from here on, even when init fails.
    if (dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA)))
        Fail(owner, "the navmesh could not be set up from the baked data");

    NavMeshBuildResult result;
    result.navMesh = std::move(nav);
    result.polygonCount = pmesh->npolys;
    result.gridWidth = cfg.width;
    result.gridDepth = cfg.height;
    result.boundsMin = Vec3(cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]);
    result.boundsMax = Vec3(cfg.bmax[0], cfg.bmax[1], cfg.bmax[2]);
    return result;
}

} // namespace engine
