/*
 * Announces the level first, then sets its progress to 0 of 0 to 100.
 */
#include "flow/Level.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(Level) {
    t.Method("Win", &Level::Win);
    t.Method("Loose", &Level::Loose);
}

void Level::OnBeforeFirstFrame() {
    OnLevelLoaded.Invoke();
    levelProgress = LevelProgress(0, 0, 100);
}
