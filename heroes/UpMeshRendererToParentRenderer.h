// Gives a child mesh the material of its parent mesh; bound to an authored event (on heroes,
// the material change of the hero's body).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

class UpMeshRendererToParentRenderer : public engine::Component {
    HG_REFLECTED(UpMeshRendererToParentRenderer);

public:
    engine::Ref<engine::MeshRenderer> parentMeshRenderer;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void ChangeMaterial();

protected:
    // Missing renderers are looked up: the own one, and the nearest one up the hierarchy
    // (the own one first).
    void OnCreate() override;
};
