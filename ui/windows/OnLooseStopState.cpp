/*
 * Registers this marker type with no authored data.
 */
#include "ui/windows/OnLooseStopState.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(OnLooseStopState) {}
