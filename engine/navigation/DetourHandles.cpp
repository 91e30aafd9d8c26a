/*
 * Frees each Detour object through its matching Detour function, because plain delete would not
 * match how Detour allocates it.
 */
#include "engine/navigation/DetourHandles.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

void DetourDeleter::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void DetourDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void DetourDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

} // namespace engine
