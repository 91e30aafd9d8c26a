// The names of the project's collision layers (the same as engine::Layers knows them).
#pragma once

#include <string_view>

namespace Brackenfold::Utils {

class Layers {
public:
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view TransparentFX = "TransparentFX";
    static constexpr std::string_view IgnoreRaycast = "Ignore Raycast";
    static constexpr std::string_view Water = "Water";
    static constexpr std::string_view UI = "UI";

private:
    Layers() = default;
};

} // namespace Brackenfold::Utils
