// Keeps its (root) entity alive across scene loads.
#pragma once

#include "engine/core/Component.h"

class PersistentEntity : public engine::Component {
protected:
    void OnCreate() override;
};
