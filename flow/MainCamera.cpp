#include "flow/MainCamera.h"

#include "engine/core/StaticReset.h"
#include "engine/core/TypeRegistry.h"
#include "flow/FireWorks.h"

HG_COMPONENT(MainCamera) {}

engine::Ref<MainCamera> MainCamera::instance;
engine::Ref<engine::Camera> MainCamera::instanceCamera;
HG_STATIC_RESET([] {
    MainCamera::instance.Reset();
    MainCamera::instanceCamera.Reset();
});

void MainCamera::OnCreate() {
    instanceCamera = GetComponent<engine::Camera>();
    instance = this;
    // Without a registered fireworks canvas this stops here: the camera stays registered.
    FireWorks::instance->ChangeRenderCamera(*instanceCamera);
}
