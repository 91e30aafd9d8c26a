// TextureCache: pictures (sprites of images, textures of materials) loaded by file name from
// the asset folders on first use and kept. A name that cannot be found or decoded is reported
// once (naming the file and the reason) and drawn as plain white, so the tint still shows.
#pragma once

#include <functional>

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Picture;
}

namespace engine::desktop {

struct GpuTexture {
    GLuint id = 0;
    int width = 1, height = 1;
    float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

class TextureCache {
public:
    // Names are looked for in each folder in turn, as given and then with ".png".
    explicit TextureCache(std::vector<std::string> folders);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Pictures drawn from authored shapes, looked for by name before any file.
    void SetPictureSource(std::function<const Picture*(const std::string&)> source) {
        pictures_ = std::move(source);
    }

    // The 1 x 1 white texture.
    const GpuTexture& white() const { return white_; }
    // The picture of that name; white() for an empty name or a picture that cannot be used.
    const GpuTexture& Get(const std::string& name);
    size_t size() const { return textures_.size(); }

private:
    GpuTexture Load(const std::string& name);

    std::vector<std::string> folders_;
    std::function<const Picture*(const std::string&)> pictures_;
    GpuTexture white_;
    std::unordered_map<std::string, GpuTexture> textures_;
};

// A texture from RGBA rows (the first row at v = 0), with linear filtering and clamped edges.
GLuint MakeTexture(int width, int height, const unsigned char* rgba);

} // namespace engine::desktop
