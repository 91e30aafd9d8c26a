/*
 * Copies the framebuffer into a top-row-first, opaque RGBA picture and writes such a picture as a
 * PNG, turning failures to write into DesktopError.
 */
#include "engine/desktop/Screenshot.h"

#include "engine/desktop/DesktopError.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine::desktop {

Pixels ReadFramebuffer(int width, int height) {
    Pixels p;
    p.width = std::max(width, 0);
    p.height = std::max(height, 0);
    const size_t row = static_cast<size_t>(p.width) * 4;
    std::vector<uint8_t> bottomUp(row * p.height);
    // Rows must be exactly `row` bytes apart; an alignment of 8 would pad odd widths. The setting
    // stays in force afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + row * y, bottomUp.data() + row * (p.height - 1 - y), row);
    // Blending can leave any alpha behind, which would show as holes in the PNG.
    for (size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255;
    return p;
}

void WritePng(const std::string& path, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0)
        throw DesktopError(path + ": nothing to write (an empty picture)");
    // Cleared so that an older error isn't reported as the reason; still zero after a failure, it
    // selects the general message.
    errno = 0;
    if (!stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                        pixels.width * 4)) {
        std::string why = errno ? std::strerror(errno) : "the PNG writer failed";
        throw DesktopError(path + ": cannot write the screenshot: " + why);
    }
}

} // namespace engine::desktop
