/*
 * Pairs each font's CPU atlas with a GL texture, loading named fonts on first request. Get hands
 * out the pair; after baking glyphs through its atlas, a caller runs Upload before drawing, which
 * returns at once when nothing is new. Loading, uploading and destruction all make GL calls, so
 * the context must be current for them.
 */
#include "engine/desktop/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/desktop/DesktopError.h"

#include <filesystem>

namespace engine::desktop {

FontLibrary::FontLibrary(std::string folder, const std::string& defaultFont)
    : folder_(std::move(folder)), defaultName_(defaultFont) {
    defaultOwned_ = Load((std::filesystem::path(folder_) / defaultFont).string());
    default_ = defaultOwned_.get();
}

FontLibrary::~FontLibrary() {
    for (auto& [name, f] : named_)
        if (f && f->texture) glDeleteTextures(1, &f->texture);
    if (defaultOwned_ && defaultOwned_->texture) glDeleteTextures(1, &defaultOwned_->texture);
}

std::unique_ptr<GpuFont> FontLibrary::Load(const std::string& path) {
    auto font = std::make_unique<GpuFont>();
    // The atlas comes first because FromFile can throw, and at this point there is no texture to
    // leak.
    font->atlas = FontAtlas::FromFile(path);
    glGenTextures(1, &font->texture);
    glBindTexture(GL_TEXTURE_2D, font->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Upload(*font);
    return font;
}

GpuFont& FontLibrary::Get(const std::string& name) {
    if (name.empty() || name == defaultName_) return *default_;
    auto it = named_.find(name);
    if (it == named_.end()) {
        std::unique_ptr<GpuFont> font;
        namespace fs = std::filesystem;
        fs::path p = fs::path(folder_) / name;
        std::error_code ec;
        // The name is tried as given, then with ".ttf" added, so "Title" finds "Title.ttf". If
        // neither exists, the warning shows the plain path.
        if (!fs::is_regular_file(p, ec) && fs::is_regular_file(p.string() + ".ttf", ec))
            p = p.string() + ".ttf";
        try {
            font = Load(p.string());
        } catch (const DesktopError& e) {
            Log::Warning(std::string(e.what()) + "; texts naming it use the default font");
        }
        // A failed load is stored as null, so the file is not tried again and the warning is not
        // repeated.
        it = named_.emplace(name, std::move(font)).first;
    }
    return it->second ? *it->second : *default_;
}

void FontLibrary::Upload(GpuFont& font) {
    if (!font.atlas->dirty()) return;
    const int n = font.atlas->atlasSize();
    glBindTexture(GL_TEXTURE_2D, font.texture);
    // Rows are n single bytes with no padding, while GL's default alignment of 4 would misread
    // them when n is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas->pixels().data());
    font.atlas->ClearDirty();
}

} // namespace engine::desktop
