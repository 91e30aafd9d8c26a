/*
 * Exposes the level list and its debug override as named asset fields.
 */
#include "flow/LevelContainer.h"

HG_ASSET(LevelContainer) {
    t.Field("isDebug", &LevelContainer::isDebug);
    t.Field("debugLevel", &LevelContainer::debugLevel);
    t.Field("levels", &LevelContainer::levels);
}
