/*
 * Names the Axis values in declaration order, matching 0, 1 and 2.
 */
#include "framework/Enums.h"

#include "engine/core/TypeRegistry.h"

HG_ENUM(Enums::Axis, "X", "Y", "Z");
