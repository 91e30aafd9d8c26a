/*
 * Turns code points into distance-field glyphs on demand. Get is the way in: it looks in its
 * caches, calls Bake on a miss and takes Fallback's glyph when that fails. Bake rasterises through
 * stb_truetype, copies the bitmap into pixels_ at the shelf pen and sets the dirty flag, so the
 * texture has to be refreshed after the Get calls and before drawing. NextCodepoint stands apart
 * from the class and reads code points out of UTF-8 text.
 */
#include "engine/desktop/FontAtlas.h"

#include "engine/desktop/DesktopError.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine::desktop {

namespace {
constexpr unsigned char kOnEdge = 128;
// The stored value falls by 128 / 6, about 21.3, per pixel outside the outline, so it goes from
// 128 on the edge to 0 just where the padding ends.
constexpr float kDistanceScale = 128.0f / FontAtlas::kPadding;
constexpr uint32_t kReplacement = 0xFFFD;
} // namespace

// stbtt_fontinfo points into the font bytes instead of copying them, so `file` must stay alive and
// unchanged for as long as `info` is used.
struct FontAtlas::Impl {
    std::vector<uint8_t> file;
    stbtt_fontinfo info{};
};

std::unique_ptr<FontAtlas> FontAtlas::FromFile(const std::string& path, int atlasSize) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DesktopError(path + ": cannot open the font file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return std::make_unique<FontAtlas>(std::move(bytes), path, atlasSize);
}

FontAtlas::FontAtlas(std::vector<uint8_t> fontFile, std::string name, int atlasSize)
    : impl_(std::make_unique<Impl>()), name_(std::move(name)), size_(atlasSize) {
    if (size_ < 64) throw DesktopError(name_ + ": a font atlas needs at least 64 x 64 pixels");
    impl_->file = std::move(fontFile);
    const unsigned char* data = impl_->file.data();
    // stb_truetype is given no length, so data shorter than 12 bytes is turned away before the
    // library reads from it.
    int offset = impl_->file.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset))
        throw DesktopError(name_ + ": not a TrueType font");
    // This scale makes ascent minus descent equal kBasePixels, so lineHeight() comes to 48 plus
    // the scaled line gap.
    scale_ = stbtt_ScaleForPixelHeight(&impl_->info, kBasePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    ascent_ = ascent * scale_;
    descent_ = descent * scale_;
    lineGap_ = gap * scale_;
    pixels_.assign(static_cast<size_t>(size_) * size_, 0);
    for (uint32_t c = 32; c < 127; ++c)
        Get(c);
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Has(uint32_t codepoint) const {
    // Index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           scale_;
}

// The returned reference outlives later Get calls: the ASCII array never moves, and an
// unordered_map keeps its elements in place when it rehashes. Beyond ASCII a failure is not
// cached, so such a code point is tried again on each call.
const FontAtlas::Glyph& FontAtlas::Get(uint32_t codepoint) {
    if (codepoint < 128) {
        if (!asciiBaked_[codepoint]) {
            if (!Bake(codepoint, asciiGlyphs_[codepoint])) return Fallback();
            asciiBaked_[codepoint] = true;
        }
        return asciiGlyphs_[codepoint];
    }
    if (auto it = others_.find(codepoint); it != others_.end()) return it->second;
    Glyph g;
    if (!Has(codepoint) || !Bake(codepoint, g)) return Fallback();
    return others_.emplace(codepoint, g).first->second;
}

const FontAtlas::Glyph& FontAtlas::Fallback() {
    if (!asciiBaked_['?']) {
        // Only reachable when '?' itself did not fit: keep an empty glyph there.
        asciiGlyphs_['?'] = Glyph{kBasePixels * 0.5f};
        asciiBaked_['?'] = true;
    }
    return asciiGlyphs_['?'];
}

// Returns false only when the atlas has no room; a glyph without a bitmap counts as baked. The
// advance is set in either case.
bool FontAtlas::Bake(uint32_t codepoint, Glyph& out) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    out = Glyph{};
    out.advance = advance * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetCodepointSDF(&impl_->info, scale_, static_cast<int>(codepoint), kPadding, kOnEdge,
                              kDistanceScale, &w, &h, &xoff, &yoff);
    if (!sdf || w <= 0 || h <= 0) {
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        ++baked_;
        return true; // nothing to draw (a space)
    }
    // Shelf packing with a one-pixel gutter.
    if (penX_ + w + 1 > size_) {
        penX_ = 1;
        // The next shelf starts below the tallest glyph of this one: with penY_ 1 and a height of
        // 40, rows 1 to 40 are taken, row 41 stays blank and the pen moves to 42.
        penY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    // The width test catches a glyph too wide even for an empty shelf. A refusal leaves the pixels
    // untouched, and a later, smaller glyph may still fit.
    if (w + 2 > size_ || penY_ + h + 1 > size_) {
        stbtt_FreeSDF(sdf, nullptr);
        return false;
    }
    for (int row = 0; row < h; ++row)
        std::copy_n(sdf + static_cast<size_t>(row) * w, w,
                    pixels_.begin() + static_cast<size_t>(penY_ + row) * size_ + penX_);
    stbtt_FreeSDF(sdf, nullptr);
    const float inv = 1.0f / static_cast<float>(size_);
    out.uvMin = Vec2(penX_ * inv, penY_ * inv);
    out.uvMax = Vec2((penX_ + w) * inv, (penY_ + h) * inv);
    // stb gives the bitmap's top-left relative to the pen with y down.
    out.boxMin = Vec2(static_cast<float>(xoff), static_cast<float>(-(yoff + h)));
    // With yoff -40 and h 46 the box runs from y = -6 up to y = 40.
    out.boxMax = Vec2(static_cast<float>(xoff + w), static_cast<float>(-yoff));
    out.visible = true;
    penX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    dirty_ = true;
    ++baked_;
    return true;
}

// The caller must keep i below text.size(), as the first byte is read unchecked.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte's high bits give the number of continuation bytes; a stray continuation byte
    // matches no pattern and yields -1.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return kReplacement;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For C3
    // A9, 0xC3 gives 3, and (3 << 6) | 0x29 is U+00E9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Moving one byte, not the whole sequence, keeps the character that cut it short: C3
            // 41 reads as U+FFFD and then 'A'.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

} // namespace engine::desktop
