// The types this folder describes, registered on one call (see engine/core/TypeRegistry.h).
#pragma once

namespace engine::navigation {

void RegisterTypes();

} // namespace engine::navigation
