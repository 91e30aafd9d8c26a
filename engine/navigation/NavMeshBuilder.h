// Bakes level geometry into a single-tile Detour navmesh with Recast's voxel pipeline:
// rasterise, filter ledges and low ceilings, carve obstacles, erode by the agent's radius,
// partition, trace contours and triangulate (with a height-detail mesh).
#pragma once

#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/navigation/DetourHandles.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

#include <string>

namespace engine {

// A bake that cannot be made: a broken setting, no walkable geometry, a grid too large...
// The message starts with whoever asked for the bake.
class NavMeshBuildError : public EngineError {
public:
    explicit NavMeshBuildError(const std::string& message)
        : EngineError("NavMeshBuildError", message) {}
};

struct NavMeshBuildResult {
    NavMeshHandle navMesh;
    int polygonCount = 0;
    int gridWidth = 0, gridDepth = 0; // cells along x and z
    Vec3 boundsMin{0}, boundsMax{0};
};

class NavMeshBuilder {
public:
    // The largest voxel grid a bake may use (cells along x times along z).
    static constexpr long long kMaxGridCells = 4096LL * 1024LL;

    // Throws NavMeshBuildError naming `owner` and the first broken setting.
    static void Validate(const NavMeshBuildSettings& settings, const std::string& owner);
    // Throws NavMeshBuildError naming `owner` and the problem.
    static NavMeshBuildResult Build(const NavMeshBuildSettings& settings,
                                    const NavMeshGeometry& geometry, const std::string& owner);
};

} // namespace engine
