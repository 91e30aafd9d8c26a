/*
 * Registers the component, which has no fields to load.
 */
#include "heroes/GunInputSwitcher.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(GunInputSwitcher) {}
