#include "flow/ChangeSettingsOnStart.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "flow/MainCamera.h"
#include "flow/WorldLight.h"

HG_COMPONENT(ChangeSettingsOnStart) {
    t.Field("levelName", &ChangeSettingsOnStart::levelName);
}

namespace {
// Depth-first, this entity first, through entities switched on; during the enable step of an
// entity its children are not yet active in the hierarchy, only switched on. A camera that is
// switched off shows nothing, so placing it would show no theme.
engine::Camera* FindCamera(engine::Entity& e) {
    if (engine::Camera* c = e.GetComponent<engine::Camera>(); c && c->enabled()) return c;
    for (engine::Entity* child : e.children())
        if (child->activeSelf())
            if (engine::Camera* c = FindCamera(*child)) return c;
    return nullptr;
}
} // namespace

void ChangeSettingsOnStart::OnEnable() {
    engine::Camera* camera = FindCamera(entity());
    if (!camera) camera = MainCamera::instanceCamera.Get();
    cam = camera ? engine::Ref<engine::Entity>(camera->entity()) : engine::Ref<engine::Entity>();
    if (!cam)
        throw engine::NullReferenceError(
            "ChangeSettingsOnStart on '" + entityName() +
            "' finds no camera on or below its entity and no main camera");

    WorldLight& light = *WorldLight::instance;
    for (const LightSettings& s : light.lightSettings)
        if (s.levelName == levelName)
            light.transform().SetPositionAndRotation(s.position, engine::QuatFromEuler(s.rotaion));
    for (const CameraSettings& s : light.cameraSettings)
        if (s.levelName == levelName)
            cam->transform().SetPositionAndRotation(s.position, engine::QuatFromEuler(s.rotaion));
}
