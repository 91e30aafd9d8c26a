// Hands the scene's timer bar to the shared time-progression asset when it is created.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "ui/waves/TimeProgression_SO.h"

namespace My::UI::Setters {

class OnAwakeSetTimeProgressionComponents : public engine::Component {
public:
    engine::Ref<Scriptables::Managers::TimeProgression_SO> timeProgression;
    engine::Ref<engine::Entity> holder;
    engine::Ref<engine::Slider> slider;

protected:
    void OnCreate() override;
};

} // namespace My::UI::Setters
