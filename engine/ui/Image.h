// Image: a picture (a sprite by name, or a plain rectangle without one) tinted by its colour,
// shaped by its style when it names one (rounded corners, shade, shadows). A filled image shows
// only `fillAmount` (0..1) of itself, revealed by its fill method.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageStyle.h"

#include <string>

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;            // picture file name; empty draws a plain rectangle
    Type imageType = Type::Simple; // ("type" names the component in authored data)
    FillMethod fillMethod = FillMethod::Radial360;
    // Where filling starts: for Horizontal 0 = left, 1 = right; for Vertical 0 = bottom, 1 = top;
    // for the radial methods the corner or side counted from the bottom, clockwise.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Ref<ImageStyle> style; // none: a plain rectangle

    // Clamped to 0..1.
    float fillAmount() const;
    void SetFillAmount(float value);

private:
    HG_REFLECTED(Image);
    float fillAmount_ = 1;
};

} // namespace engine
