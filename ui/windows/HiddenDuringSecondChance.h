// Hides a canvas while the second chance is open: the gate's bar is refilled as the gate falls,
// and a full bar under "the gate has fallen" would tell the player the opposite of what happened.
#pragma once

#include "engine/core/Component.h"

namespace UI {

class HiddenDuringSecondChance : public engine::Component {
protected:
    void OnUpdate() override;
};

} // namespace UI
