/*
 * Registers the window with CanvasGroupBased as its base, adding no fields.
 */
#include "ui/windows/DevPanelWindow.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(UI::DevPanelWindow) {
    t.Base<UI::CanvasGroupBased>();
}
