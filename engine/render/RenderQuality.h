// RenderQuality: how much of a frame the renderer draws, set for the devices the game runs on.
// The renderer follows the one enabled last; without one it draws everything at full detail.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RenderQuality : public Component {
public:
    // The world is drawn at most this many pixels high, then stretched over the screen; the UI
    // always gets every pixel. A phone's tall screen has more pixels than a small scene needs,
    // and each costs a software or a small GPU alike. 0: the screen's own height.
    int maxWorldHeight = 0;
    // A mesh that has a simpler version shows it while its bounding sphere spans fewer pixels
    // than this across the screen. 0: always the full mesh.
    float simplerBelowPixels = 0;

    // The share of the screen's height the world is drawn at, for a screen `height` pixels high.
    float WorldScale(int height) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
