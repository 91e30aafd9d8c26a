// The numbers of the project's collision layers.
#pragma once

namespace Brackenfold::Utils {

class LayersIds {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 3;
    static constexpr int UI = 4;

private:
    LayersIds() = default;
};

} // namespace Brackenfold::Utils
