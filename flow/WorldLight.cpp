/*
 * Reflects the placement lists and their records, and publishes the light through a static Ref as
 * soon as it is created.
 */
#include "flow/WorldLight.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"

HG_RECORD(LightSettings) {
    t.Field("levelName", &LightSettings::levelName);
    t.Field("position", &LightSettings::position);
    t.Field("rotaion", &LightSettings::rotaion);
}
HG_RECORD(CameraSettings) {
    t.Field("levelName", &CameraSettings::levelName);
    t.Field("position", &CameraSettings::position);
    t.Field("rotaion", &CameraSettings::rotaion);
}
HG_COMPONENT(WorldLight) {
    t.Field("lightSettings", &WorldLight::lightSettings);
    t.Field("cameraSettings", &WorldLight::cameraSettings);
}

engine::Static<engine::Ref<WorldLight>> WorldLight::instance;

void WorldLight::OnCreate() {
    // Assigned without a check, so when a second light is created the latest one is the one found
    // here.
    instance = this;
}
