// Collision and render layers: 32 numbered layers, some named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 3;
    static constexpr int UI = 4;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    // Every layer but the ignore-raycast one.
    static constexpr uint32_t kDefaultRaycastMask = ~(1u << IgnoreRaycast);

    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void SetName(int layer, std::string name);
};

} // namespace engine
