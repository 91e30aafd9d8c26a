// The desktop front end's failures: no window, no GL context, a shader that does not compile,
// a font or picture file that cannot be read. The message names the file or the SDL/GL cause.
#pragma once

#include "engine/core/Errors.h"

namespace engine::desktop {

class DesktopError : public EngineError {
public:
    explicit DesktopError(const std::string& message) : EngineError("DesktopError", message) {}
};

} // namespace engine::desktop
