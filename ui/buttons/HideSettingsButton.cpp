/*
 * Registers the settings panel's close control, adding nothing to MyButton.
 */
#include "ui/buttons/HideSettingsButton.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(HideSettingsButton) {
    t.Base<MyButton>();
}
