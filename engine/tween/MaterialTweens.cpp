/*
 * Wraps the material's color member as a tween target and passes it to the general Fade and To,
 * which create the tween.
 */
#include "engine/tween/MaterialTweens.h"

#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {

Tween Fade(Material& material, float alpha, float duration) {
    return Fade(TweenTarget<Color>::Of<&Material::color>(material), alpha, duration);
}

Tween ColorTo(Material& material, const Color& color, float duration) {
    return To(TweenTarget<Color>::Of<&Material::color>(material), color, duration);
}

} // namespace engine::Tweens
