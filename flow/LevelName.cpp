/*
 * Registers the text names of the themes, listed in enumerator order.
 */
#include "flow/LevelName.h"

#include "engine/core/TypeRegistry.h"

HG_ENUM(LevelName, "School", "Asgard", "City");
