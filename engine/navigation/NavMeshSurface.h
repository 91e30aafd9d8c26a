// The navmesh of a level: put on the level's root with its bake settings. It bakes every
// enabled NavMeshSource under it when it is enabled (the level loading), before the level's
// agents are enabled, and again on request; the navigation system then walks agents on it.
// When it is disabled its mesh is taken away. Of several surfaces, the last baked one serves.
#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <string>

namespace engine {

struct NavMeshGeometry;

class NavMeshSurface : public Component, public NavMeshBuildSettings {
public:
    // Collects the sources, bakes and hands the mesh to the navigation system. Throws
    // NavMeshBuildError naming this entity and the problem; the mesh in use stays as it was.
    void Bake();
    // Appends the sources that take part: enabled, on entities active below this one.
    void CollectSources(NavMeshGeometry& geometry) const;

    bool baked() const { return polygonCount_ > 0; }
    int polygonCount() const { return polygonCount_; }
    std::string Describe() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int polygonCount_ = 0;
};

} // namespace engine
