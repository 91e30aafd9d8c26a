// Marks the losing window's get-help control in the authored scene; no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

class OnGetHelp : public engine::Component {};
