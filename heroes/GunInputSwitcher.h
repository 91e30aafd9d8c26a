// Sits on the gun and does nothing.
#pragma once

#include "engine/core/Component.h"

class GunInputSwitcher : public engine::Component {};
