/*
 * Copies the shared material of one mesh renderer to another on request, using renderers set in
 * the authored fields or looked up at creation.
 */
#include "heroes/UpMeshRendererToParentRenderer.h"

#include "engine/core/Entity.h"

HG_COMPONENT(UpMeshRendererToParentRenderer) {
    t.Field("parentMeshRenderer", &UpMeshRendererToParentRenderer::parentMeshRenderer);
    t.Field("meshRenderer", &UpMeshRendererToParentRenderer::meshRenderer);
    t.Method("ChangeMaterial", &UpMeshRendererToParentRenderer::ChangeMaterial);
}

void UpMeshRendererToParentRenderer::OnCreate() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!parentMeshRenderer)
        parentMeshRenderer = entity().GetComponentInParent<engine::MeshRenderer>();
}

void UpMeshRendererToParentRenderer::ChangeMaterial() {
    // Needs both renderers, so OnCreate must have run first unless both fields were authored.
    meshRenderer->SetSharedMaterial(parentMeshRenderer->sharedMaterial());
}
