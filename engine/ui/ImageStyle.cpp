/*
 * Registers the fields of the shadow record and of the style asset that holds a list of them,
 * binding each authored name directly to its member.
 */
#include "engine/ui/ImageStyle.h"

#include "engine/core/TypeRegistry.h"

HG_RECORD(engine::ImageShadow) {
    using engine::ImageShadow;
    t.Field("color", &ImageShadow::color);
    t.Field("offset", &ImageShadow::offset);
    t.Field("blur", &ImageShadow::blur);
    t.Field("spread", &ImageShadow::spread);
}
HG_ASSET(engine::ImageStyle) {
    using engine::ImageStyle;
    t.Field("color", &ImageStyle::color);
    t.Field("cornerRadius", &ImageStyle::cornerRadius);
    t.Field("bottomShade", &ImageStyle::bottomShade);
    t.Field("shadows", &ImageStyle::shadows);
}
