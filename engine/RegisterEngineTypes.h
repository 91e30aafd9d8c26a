// The engine's module list: registers the types every engine module describes.
#pragma once

namespace engine {

// Once at start-up, before anything loads; a second call does nothing.
void RegisterEngineTypes();

} // namespace engine
