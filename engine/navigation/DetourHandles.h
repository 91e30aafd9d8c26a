// Owning handles for Detour objects, freed with Detour's own functions.
#pragma once

#include <memory>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

struct DetourDeleter {
    void operator()(dtNavMesh* p) const;
    void operator()(dtNavMeshQuery* p) const;
    void operator()(dtCrowd* p) const;
};

using NavMeshHandle = std::unique_ptr<dtNavMesh, DetourDeleter>;
using NavMeshQueryHandle = std::unique_ptr<dtNavMeshQuery, DetourDeleter>;
using CrowdHandle = std::unique_ptr<dtCrowd, DetourDeleter>;

} // namespace engine
