// The project's entity tags.
#pragma once

#include <string_view>

namespace Brackenfold::Utils {

// Holds the tag names as compile-time constants, so that code shares one spelling instead of
// repeating literals. They are static, so they are read through the class and need no object.
class Tags {
public:
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view EditorOnly = "EditorOnly";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GameController = "GameController";

private:
    Tags() = default;
};

} // namespace Brackenfold::Utils
