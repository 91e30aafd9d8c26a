#include "engine/ui/Image.h"

#include <algorithm>

HG_ENUM(engine::Image::Type, "Simple", "Sliced", "Tiled", "Filled");
HG_ENUM(engine::Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
HG_COMPONENT(engine::Image) {
    using engine::Image;
    t.Base<engine::Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::imageType);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("style", &Image::style);
    t.Field("fillAmount", &Image::fillAmount_);
}

namespace engine {

// Authored values are stored as read, so the clamp is also applied on the way out.
float Image::fillAmount() const {
    return std::clamp(fillAmount_, 0.0f, 1.0f);
}
void Image::SetFillAmount(float value) {
    fillAmount_ = std::clamp(value, 0.0f, 1.0f);
}

} // namespace engine
