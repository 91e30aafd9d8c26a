// Keeps an element that stretches over its parent clear of the screen's safe insets (a notch at
// the top, a home bar at the bottom): its top and bottom edges move in by the insets, converted
// to canvas units. Checked every frame; it touches the layout only when the insets or the
// canvas scale change.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class SafeArea : public Component {
public:
    void Apply();

protected:
    void OnCreate() override { Apply(); }
    void OnUpdate() override { Apply(); }

private:
    int top_ = -1;
    int bottom_ = -1;
    float scale_ = 0;
};

} // namespace engine
