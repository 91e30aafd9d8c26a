// The developer panel's window: the in-game developer controls (level picker, hide-all button)
// live in it. A plain fading window.
#pragma once

#include "ui/windows/CanvasGroupBased.h"

namespace UI {

class DevPanelWindow : public CanvasGroupBased {};

} // namespace UI
