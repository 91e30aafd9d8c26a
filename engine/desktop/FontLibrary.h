// FontLibrary: the fonts texts name, each with its atlas texture kept in step with the glyphs
// baked so far. The default font serves texts that name none and names that cannot be loaded
// (reported once).
#pragma once

#include "engine/desktop/FontAtlas.h"

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine::desktop {

struct GpuFont {
    std::unique_ptr<FontAtlas> atlas;
    GLuint texture = 0;
};

class FontLibrary {
public:
    // Throws DesktopError when the default font cannot be loaded.
    FontLibrary(std::string folder, const std::string& defaultFont);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    GpuFont& Default() { return *default_; }
    // The font of that file name in the fonts folder; the default for "" or a broken one.
    GpuFont& Get(const std::string& name);
    // Sends newly baked glyphs to the font's texture.
    static void Upload(GpuFont& font);

private:
    std::unique_ptr<GpuFont> Load(const std::string& path);

    std::string folder_;
    std::unique_ptr<GpuFont> defaultOwned_;
    GpuFont* default_ = nullptr;
    std::string defaultName_;
    std::unordered_map<std::string, std::unique_ptr<GpuFont>> named_;
};

} // namespace engine::desktop
