// The types this folder describes, registered on one call (see engine/core/TypeRegistry.h).
#pragma once

namespace engine::tween {

void RegisterTypes();

} // namespace engine::tween
