// Raises `Do` whenever its entity is switched off, then drops the listeners added from code
// (each is heard once); calls bound in the authored scene stay.
#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"

class OnDisableDo : public engine::Component {
public:
    engine::AuthoredEvent Do;

protected:
    void OnDisable() override;
};
