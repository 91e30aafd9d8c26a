// The settings a navmesh is baked with: the agent it is made for and the voxel resolution.
// Authored on a NavMeshSurface; these are the construction defaults.
#pragma once

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // metres kept clear of walls and obstacles
    float agentHeight = 2.0f;    // metres of headroom the agent needs
    float agentMaxClimb = 0.4f;  // highest step the agent walks up, metres
    float agentMaxSlope = 45.0f; // steepest walkable ground, degrees
    float cellSize = 0.2f;       // horizontal voxel size, metres
    float cellHeight =
        0.1f; // vertical voxel size, metres; mesh heights are within one of the ground
    float minRegionArea = 2.0f;   // walkable islands smaller than this (m²) are dropped
    float mergeRegionArea = 8.0f; // regions smaller than this (m²) merge into neighbours
    float edgeMaxLength = 12.0f;  // longest polygon edge along a border, metres (0: no limit)
    float edgeMaxError = 1.3f;    // how far a simplified border may stray, in cells
    int vertsPerPoly = 6;         // 3 to 6
    float detailSampleDistance =
        6.0f; // height sampling step of the detail mesh, in cells (0: none)
    float detailSampleMaxError = 1.0f; // how far the detail mesh may stray, in cell heights
};

} // namespace engine
