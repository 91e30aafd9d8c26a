/*
 * Opens the game scene from its first-frame hook and does nothing else.
 */
#include "flow/Loader.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

HG_COMPONENT(Loader) {}

void Loader::OnBeforeFirstFrame() {
    world().LoadScene(kGameSceneBuildIndex);
}
