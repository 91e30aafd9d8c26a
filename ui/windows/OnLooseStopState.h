// Marks what the second chance stops in the authored scene; no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class OnLooseStopState : public engine::Component {};
