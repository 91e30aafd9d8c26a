/*
 * Wraps a component's getter and setter, or its plain colour field, in a TweenTarget and hands it
 * to the general To and Fade of Tweens.h. Canvas-group alpha and fill pass through setters that
 * clamp to 0..1, so an easing overshoot flattens there.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::Tweens {

Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return To(TweenTarget<float>::Of<&CanvasGroup::alpha, &CanvasGroup::SetAlpha>(group), alpha,
              duration);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return Fade(TweenTarget<Color>::Of<&Graphic::color>(graphic), alpha, duration);
}

Tween ColorTo(Graphic& graphic, const Color& color, float duration) {
    return To(TweenTarget<Color>::Of<&Graphic::color>(graphic), color, duration);
}

Tween Fill(Image& image, float amount, float duration) {
    return To(TweenTarget<float>::Of<&Image::fillAmount, &Image::SetFillAmount>(image), amount,
              duration);
}

} // namespace engine::Tweens
