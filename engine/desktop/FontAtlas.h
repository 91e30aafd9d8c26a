// FontAtlas: one TrueType font turned into signed-distance glyphs packed in a single-channel
// atlas, so one bake serves every text size. Glyphs are made on first use (printable ASCII at
// once) and shelf-packed; when the atlas is full, further glyphs fall back to '?'. CPU only:
// the renderer uploads pixels() whenever dirty() is set.
//
// Metrics are in pixels at kBasePixels; scale them by fontSize / kBasePixels. Glyph boxes are
// relative to the pen on the baseline, y up.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::desktop {

class FontAtlas {
public:
    static constexpr float kBasePixels = 48;
    static constexpr int kPadding = 6; // distance-field reach beyond the outline, px
    static constexpr int kDefaultAtlasSize = 1024;

    struct Glyph {
        float advance = 0;
        Vec2 boxMin{0, 0}, boxMax{0, 0}; // around the pen, y up
        Vec2 uvMin{0, 0}, uvMax{0, 0};   // in the atlas, v down from its first row
        bool visible = false;            // has pixels (a space has none)
    };

    // Throws DesktopError naming the file when it cannot be read or is not a font.
    static std::unique_ptr<FontAtlas> FromFile(const std::string& path,
                                               int atlasSize = kDefaultAtlasSize);
    FontAtlas(std::vector<uint8_t> fontFile, std::string name, int atlasSize = kDefaultAtlasSize);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const std::string& name() const { return name_; }
    // The glyph of a code point; one the font lacks (or that no longer fits) shows as '?'.
    const Glyph& Get(uint32_t codepoint);
    bool Has(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    float ascent() const { return ascent_; }   // above the baseline, > 0
    float descent() const { return descent_; } // below the baseline, < 0
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    int atlasSize() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    // Glyphs baked so far.
    size_t glyphCount() const { return baked_; }

private:
    struct Impl;
    bool Bake(uint32_t codepoint, Glyph& out);
    const Glyph& Fallback();

    std::unique_ptr<Impl> impl_;
    std::string name_;
    int size_;
    std::vector<uint8_t> pixels_;
    bool dirty_ = true;
    float scale_ = 1, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    // Shelf packer state.
    int penX_ = 1, penY_ = 1, shelfHeight_ = 0;
    std::array<Glyph, 128> asciiGlyphs_{};
    std::array<bool, 128> asciiBaked_{};
    size_t baked_ = 0;
    std::unordered_map<uint32_t, Glyph> others_;
};

// Reads the next code point of UTF-8 text at `i` and moves past it; a broken sequence reads as
// U+FFFD and skips one byte.
uint32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace engine::desktop
