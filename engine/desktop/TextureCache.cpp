/*
 * Finds a texture for a picture name and keeps it for later calls. Get answers from the map and
 * calls Load on a miss; Load tries the picture source first, then the folders, and hands the
 * pixels to MakeTexture. A name that fails is stored with the white texture's id, so that one id
 * can sit under many names.
 */
#include "engine/desktop/TextureCache.h"

#include "engine/render/Picture.h"

#include "engine/core/Log.h"

#include <stb_image.h>

#include <filesystem>

namespace engine::desktop {

GLuint MakeTexture(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The default minifying filter reads mipmaps, and none are made here; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

TextureCache::TextureCache(std::vector<std::string> folders) : folders_(std::move(folders)) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_.id = MakeTexture(1, 1, white);
}

TextureCache::~TextureCache() {
    // Names that failed to load hold white_'s id, so they are skipped and the shared texture is
    // deleted once, below.
    for (auto& [name, t] : textures_)
        if (t.id != white_.id) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_.id);
}

const GpuTexture& TextureCache::Get(const std::string& name) {
    if (name.empty()) return white_;
    auto it = textures_.find(name);
    // Failures are stored too, so a missing file is searched for and logged once. The reference
    // returned stays valid as the map grows, because rehashing does not move its elements.
    if (it == textures_.end()) it = textures_.emplace(name, Load(name)).first;
    return it->second;
}

GpuTexture TextureCache::Load(const std::string& name) {
    if (pictures_)
        if (const Picture* picture = pictures_(name)) {
            const std::vector<uint8_t> rgba = picture->Rasterize();
            return GpuTexture{MakeTexture(picture->width, picture->height, rgba.data()),
                              picture->width, picture->height};
        }
    namespace fs = std::filesystem;
    std::string found;
    for (const std::string& folder : folders_) {
        // Both spellings are tried in one folder before the next: "icon" in the second folder
        // loses to "icon.png" in the first.
        for (const std::string& candidate : {name, name + ".png"}) {
            fs::path p = fs::path(folder) / candidate;
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                found = p.string();
                break;
            }
        }
        if (!found.empty()) break;
    }
    if (found.empty()) {
        Log::Warning("Picture \"" + name + "\" not found in the asset folders; drawn plain");
        return white_;
    }
    int w = 0, h = 0, channels = 0;
    // Bottom row first, so v = 0 is the picture's bottom as in the meshes and the UI.
    stbi_set_flip_vertically_on_load(1);
    // The last argument asks for four channels whatever the file has, which matches the RGBA
    // layout MakeTexture uploads.
    unsigned char* pixels = stbi_load(found.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning(found + ": cannot decode the picture (" + stbi_failure_reason() +
                     "); drawn plain");
        return white_;
    }
    GpuTexture t{MakeTexture(w, h, pixels), w, h};
    stbi_image_free(pixels);
    return t;
}

} // namespace engine::desktop
