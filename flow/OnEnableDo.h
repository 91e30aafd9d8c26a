// Raises `Do` whenever its entity is switched on. Listeners added from code go when the
// component is destroyed; calls bound in the authored scene stay with it.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"

class OnEnableDo : public engine::Component {
public:
    engine::AuthoredEvent Do;

protected:
    void OnEnable() override;
    void OnDestroy() override;
};
