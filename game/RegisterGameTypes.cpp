/*
 * Runs the engine's type registration and then that of each game folder listed here. A new folder
 * with authored types needs its own call, or its types stay unregistered.
 */
#include "game/RegisterGameTypes.h"

#include "effects/RegisterTypes.h"
#include "enemies/RegisterTypes.h"
#include "engine/RegisterEngineTypes.h"
#include "flow/RegisterTypes.h"
#include "framework/RegisterTypes.h"
#include "heroes/RegisterTypes.h"
#include "services/RegisterTypes.h"
#include "ui/RegisterTypes.h"

// Folders without authored types (devtools) have no list.
void RegisterGameTypes() {
    // Comes before the game folders, whose classes derive from engine ones such as Asset and
    // Component.
    engine::RegisterEngineTypes();
    framework::RegisterTypes();
    flow::RegisterTypes();
    services::RegisterTypes();
    enemies::RegisterTypes();
    heroes::RegisterTypes();
    ui::RegisterTypes();
    effects::RegisterTypes();
}
