/*
 * Calls each listed module's own RegisterTypes, core first, so that a module's types stay listed
 * in that module and a new one needs only an include and a call here.
 */
#include "engine/RegisterEngineTypes.h"

#include "engine/audio/RegisterTypes.h"
#include "engine/core/RegisterTypes.h"
#include "engine/input/RegisterTypes.h"
#include "engine/navigation/RegisterTypes.h"
#include "engine/physics/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "engine/tween/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"

namespace engine {

// Modules without authored types (prefs, sdk, desktop) have no list.
void RegisterEngineTypes() {
    core::RegisterTypes();
    render::RegisterTypes();
    ui::RegisterTypes();
    tween::RegisterTypes();
    physics::RegisterTypes();
    navigation::RegisterTypes();
    input::RegisterTypes();
    audio::RegisterTypes();
}

} // namespace engine
