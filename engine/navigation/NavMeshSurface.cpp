/*
 * Bakes the sources below this entity into a navmesh and hands it to the NavigationSystem, which
 * knows this surface as the mesh's owner. Enabling bakes at once; disabling gives the mesh up.
 * Validation, collection and building all come before the handover, so an error in them leaves the
 * installed mesh alone.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

std::string NavMeshSurface::Describe() const {
    return "NavMeshSurface on \"" + entityName() + "\"";
}

void NavMeshSurface::CollectSources(NavMeshGeometry& geometry) const {
    std::vector<NavMeshSource*> sources;
    entity().GetComponentsInChildren<NavMeshSource>(sources, true);
    for (const NavMeshSource* source : sources) {
        if (!source->enabled()) continue;
        // During the level's own activation its children are not active yet: judge each by
        // its own flags on the way up, so the bake sees what will be active.
        bool active = true;
        // The walk stops below this surface's entity, whose own flag is not asked. One inactive
        // entity on the way up is enough to leave the source out.
        for (const Entity* e = &source->entity(); e && e != &entity(); e = e->parent())
            active &= e->activeSelf();
        if (active) source->AppendTo(geometry);
    }
}

void NavMeshSurface::Bake() {
    const std::string owner = Describe();
    NavMeshBuilder::Validate(*this, owner);
    NavMeshGeometry geometry;
    CollectSources(geometry);
    // Obstacles alone are not enough: a bake with no walkable triangle ends here, before the
    // builder runs.
    if (!geometry.HasWalkable())
        throw NavMeshBuildError(owner + ": there is no walkable NavMeshSource under it to bake");
    NavMeshBuildResult result = NavMeshBuilder::Build(*this, geometry, owner);
    polygonCount_ = result.polygonCount;
    world().System<NavigationSystem>().Install(std::move(result.navMesh), agentRadius, this);
}

void NavMeshSurface::OnEnable() {
    Bake();
}

void NavMeshSurface::OnDisable() {
    polygonCount_ = 0;
    // Uninstall compares owners, so disabling a surface whose mesh has since been replaced by
    // another's does not take the newer mesh away.
    if (auto* system = world().FindSystem<NavigationSystem>()) system->Uninstall(this);
}

} // namespace engine

HG_COMPONENT(engine::NavMeshSurface) {
    using S = NavMeshSurface;
    // These settings are inherited from NavMeshBuildSettings. polygonCount_ is not registered, as
    // it is the outcome of a bake.
    t.Field<float>("agentRadius", &S::agentRadius);
    t.Field<float>("agentHeight", &S::agentHeight);
    t.Field<float>("agentMaxClimb", &S::agentMaxClimb);
    t.Field<float>("agentMaxSlope", &S::agentMaxSlope);
    t.Field<float>("cellSize", &S::cellSize);
    t.Field<float>("cellHeight", &S::cellHeight);
    t.Field<float>("minRegionArea", &S::minRegionArea);
    t.Field<float>("mergeRegionArea", &S::mergeRegionArea);
    t.Field<float>("edgeMaxLength", &S::edgeMaxLength);
    t.Field<float>("edgeMaxError", &S::edgeMaxError);
    t.Field<int>("vertsPerPoly", &S::vertsPerPoly);
    t.Field<float>("detailSampleDistance", &S::detailSampleDistance);
    t.Field<float>("detailSampleMaxError", &S::detailSampleMaxError);
}
