/*
 * Registers the marker type without any fields or methods.
 */
#include "ui/windows/OnGetHelp.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(OnGetHelp) {}
