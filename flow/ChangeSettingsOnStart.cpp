#include "flow/ChangeSettingsOnStart.h"

#include "engine/core/Errors.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "flow/WorldLight.h"

HG_COMPONENT(ChangeSettingsOnStart) {
    t.Field("levelName", &ChangeSettingsOnStart::levelName);
}

void ChangeSettingsOnStart::OnEnable() {
    engine::Camera* camera = entity().GetComponentInChildren<engine::Camera>();
    cam = camera ? engine::Ref<engine::Entity>(camera->entity()) : engine::Ref<engine::Entity>();
    if (!cam)
        throw engine::NullReferenceError("ChangeSettingsOnStart on '" + entityName() +
                                         "' finds no camera on or below its entity");

    WorldLight& light = *WorldLight::instance;
    for (const LightSettings& s : light.lightSettings)
        if (s.levelName == levelName)
            light.transform().SetPositionAndRotation(s.position, engine::QuatFromEuler(s.rotaion));
    for (const CameraSettings& s : light.cameraSettings)
        if (s.levelName == levelName)
            cam->transform().SetPositionAndRotation(s.position, engine::QuatFromEuler(s.rotaion));
}
