// Tweens of a material's colour. The target is the material: a shared material tweens for
// every renderer that uses it; a renderer's own copy (MeshRenderer::material()) for that one.
#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;

namespace Tweens {

// Only the alpha of the colour; red, green and blue stay free.
Tween Fade(Material& material, float alpha, float duration);
Tween ColorTo(Material& material, const Color& color, float duration);

} // namespace Tweens

} // namespace engine
