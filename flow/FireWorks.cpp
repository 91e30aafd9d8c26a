/*
 * Registers itself in a static on creation and points its canvas at the camera it is handed.
 */
#include "flow/FireWorks.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"

HG_COMPONENT(FireWorks) {
    t.Field("canvas", &FireWorks::canvas);
}

engine::Static<engine::Ref<FireWorks>> FireWorks::instance;

void FireWorks::OnCreate() {
    instance = this;
}

void FireWorks::ChangeRenderCamera(engine::Camera& camera) {
    canvas->worldCamera = &camera;
}
