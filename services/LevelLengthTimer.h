// Counts the whole seconds of game time since the last level start, for the analytics
// duration events. Listens to the analytics facade's level start and finish while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Static.h"

namespace Brackenfold::Scripts::MyAnalytics {

class LevelLengthTimer : public engine::Component {
public:
    static engine::Static<float> Value;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LevelStarted();
    void LevelFinished();
    engine::Routine Count();

    engine::RoutineHandle counting_;
};

} // namespace Brackenfold::Scripts::MyAnalytics
