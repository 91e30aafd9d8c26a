/*
 * Ties each setting of the asset to the key that names it in authored data, so renaming a key here
 * means renaming it in the authored files too.
 */
#include "engine/render/EnvironmentSettings.h"

#include "engine/core/TypeRegistry.h"

HG_ASSET(engine::EnvironmentSettings) {
    using engine::EnvironmentSettings;
    t.Field("skyTop", &EnvironmentSettings::skyTop);
    t.Field("skyHorizon", &EnvironmentSettings::skyHorizon);
    t.Field("skyBottom", &EnvironmentSettings::skyBottom);
    t.Field("skyCurve", &EnvironmentSettings::skyCurve);
    t.Field("ambientSky", &EnvironmentSettings::ambientSky);
    t.Field("ambientGround", &EnvironmentSettings::ambientGround);
    t.Field("sunTint", &EnvironmentSettings::sunTint);
    t.Field("rimColor", &EnvironmentSettings::rimColor);
    t.Field("rimWidth", &EnvironmentSettings::rimWidth);
    t.Field("fogColor", &EnvironmentSettings::fogColor);
    t.Field("fogStart", &EnvironmentSettings::fogStart);
    t.Field("fogEnd", &EnvironmentSettings::fogEnd);
    // At its default of 0 there is no fog, whatever the start and end say.
    t.Field("fogMax", &EnvironmentSettings::fogMax);
    t.Field("shadowColor", &EnvironmentSettings::shadowColor);
    t.Field("shadowSoftness", &EnvironmentSettings::shadowSoftness);
    t.Field("groundHeight", &EnvironmentSettings::groundHeight);
    t.Field("shadowFadeHeight", &EnvironmentSettings::shadowFadeHeight);
    // A fraction, not a length: 0.4 leaves a blob at 60% of its size once the character is
    // shadowFadeHeight above the ground.
    t.Field("shadowShrink", &EnvironmentSettings::shadowShrink);
}
