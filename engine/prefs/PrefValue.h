// One stored preference value. The variant index is also the type tag kept in the database.
#pragma once

#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;

enum class PrefType : int { Int = 0, Float = 1, String = 2 };

} // namespace engine
