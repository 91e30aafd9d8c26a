// Tweens of the user-interface toolkit: canvas-group opacity, graphic (image, text) colour and
// alpha, image fill amount. The target of each is the component, so Tweens::Kill(component)
// stops them.
#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

namespace Tweens {

Tween Fade(CanvasGroup& group, float alpha, float duration);
// Only the alpha of the graphic's colour; red, green and blue stay free.
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween ColorTo(Graphic& graphic, const Color& color, float duration);
Tween Fill(Image& image, float amount, float duration);

} // namespace Tweens

} // namespace engine
