#include "flow/FireWorks.h"

#include "engine/core/StaticReset.h"
#include "engine/core/TypeRegistry.h"

HG_COMPONENT(FireWorks) {
    t.Field("canvas", &FireWorks::canvas);
}

engine::Ref<FireWorks> FireWorks::instance;
HG_STATIC_RESET([] { FireWorks::instance.Reset(); });

void FireWorks::OnCreate() {
    instance = this;
}

void FireWorks::ChangeRenderCamera(engine::Camera& camera) {
    canvas->worldCamera = &camera;
}
