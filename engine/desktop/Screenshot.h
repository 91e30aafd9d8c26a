// Reading the framebuffer back and writing it as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // top row first

    // The pixel at (x, y) counted from the bottom-left, as the framebuffer counts.
    const uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    }
};

// The current framebuffer's colour (the back buffer before a swap), opaque.
Pixels ReadFramebuffer(int width, int height);

// Throws DesktopError naming the file when it cannot be written.
void WritePng(const std::string& path, const Pixels& pixels);

} // namespace engine::desktop
