#include "flow/MainCamera.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "flow/FireWorks.h"

HG_COMPONENT(MainCamera) {}

engine::Static<engine::Ref<MainCamera>> MainCamera::instance;
engine::Static<engine::Ref<engine::Camera>> MainCamera::instanceCamera;

void MainCamera::OnCreate() {
    instanceCamera = GetComponent<engine::Camera>();
    instance = this;
    // Without a registered fireworks canvas this stops here: the camera stays registered.
    FireWorks::instance->ChangeRenderCamera(*instanceCamera);
}
