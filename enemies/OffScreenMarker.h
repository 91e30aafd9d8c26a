// Points at its enemy while that enemy is outside the view: the walking state switches it on,
// reaching the gate switches it off, and the front end draws an arrow at the screen's edge for
// every enabled marker whose entity is off screen.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace My::Characters::Enemy {

class OffScreenMarker : public engine::Component {
public:
    engine::Color arrowColor = engine::Color::White();
};

} // namespace My::Characters::Enemy
