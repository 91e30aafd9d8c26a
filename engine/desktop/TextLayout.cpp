/*
 * Turns a string into positioned glyph quads inside a box. BreakLines() splits the text into
 * lines_, FitFactor() compares those lines with the box, and Build() shrinks and breaks again if
 * needed before placing each glyph. Lines are byte ranges into the caller's text, so lines_ has
 * meaning only together with that text and the scale it was broken at. The buffers are reused: the
 * quads Build() returns are replaced by its next call.
 */
#include "engine/desktop/TextLayout.h"

#include "engine/desktop/FontAtlas.h"

#include <algorithm>

namespace engine::desktop {

namespace {

// NextCodepoint() moves `i` on, so the loop has no step of its own. Kerning starts afresh at
// `begin`: a range is measured as if it stood alone on its line.
float Advance(FontAtlas& font, std::string_view text, size_t begin, size_t end, float scale) {
    float x = 0;
    uint32_t prev = 0;
    for (size_t i = begin; i < end;) {
        uint32_t cp = NextCodepoint(text, i);
        if (prev) x += font.Kerning(prev, cp) * scale;
        x += font.Get(cp).advance * scale;
        prev = cp;
    }
    return x;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// Needs lines_ already broken at this scale. The tighter direction wins: a width of 125 in a box
// of 100 gives 0.8, a height of 100 in a box of 50 gives 0.5, so the result is 0.5 unless `floor`
// is higher. A box side of zero or less sets no limit.
float TextLayout::FitFactor(FontAtlas& font, float scale, const Rect& box, float floor) const {
    float widest = 0;
    for (const Line& l : lines_)
        widest = std::max(widest, l.width);
    const int n = static_cast<int>(lines_.size());
    const float height = (font.ascent() - font.descent()) * scale +
                         static_cast<float>(std::max(n - 1, 0)) * font.lineHeight() * scale;
    float fit = 1;
    if (box.width > 0 && widest > box.width) fit = std::min(fit, box.width / widest);
    if (box.height > 0 && height > box.height) fit = std::min(fit, box.height / height);
    return std::max(fit, floor);
}

// The floor of 0 lets the true ratio through, however small. This overwrites lines_ but leaves the
// quads and the block as they were.
float TextLayout::FitAtSize(FontAtlas& font, std::string_view text, float fontSize,
                            const Rect& box) {
    const float scale = fontSize / FontAtlas::kBasePixels;
    BreakLines(font, text, scale, box.width);
    return FitFactor(font, scale, box, 0.0f);
}

TextLayout::TextLayout() {
    lines_.reserve(16);
    quads_.reserve(256);
}

float TextLayout::MeasureLine(FontAtlas& font, std::string_view text, float fontSize) {
    return Advance(font, text, 0, text.size(), fontSize / FontAtlas::kBasePixels);
}

// The outer loop takes the stretches between newlines, the inner one wraps each to maxWidth; zero
// or less turns wrapping off. Empty text, an empty stretch and a final newline each still yield a
// line of zero width.
void TextLayout::BreakLines(FontAtlas& font, std::string_view text, float scale, float maxWidth) {
    lines_.clear();
    size_t lineBegin = 0;
    while (true) {
        size_t hardEnd = text.find('\n', lineBegin);
        if (hardEnd == std::string_view::npos) hardEnd = text.size();
        // Greedy word wrap within [lineBegin, hardEnd).
        size_t begin = lineBegin;
        while (true) {
            size_t end = begin, lastFit = begin;
            float fitWidth = 0;
            bool broke = false;
            while (end < hardEnd) {
                size_t wordEnd = end;
                while (wordEnd < hardEnd && IsSpace(text[wordEnd]))
                    ++wordEnd;
                while (wordEnd < hardEnd && !IsSpace(text[wordEnd]))
                    ++wordEnd;
                // Measured from the line's start instead of adding word widths, so kerning across
                // the joins is included. With every glyph 10 wide and a limit of 55, "aa bb cc"
                // measures 20, 50, then 80, and breaks after "bb".
                float w = Advance(font, text, begin, wordEnd, scale);
                // The lastFit test lets a line's first word stay even when it is too wide; without
                // it the line would be empty and the loop would never advance.
                if (maxWidth > 0 && w > maxWidth && lastFit > begin) {
                    broke = true;
                    break;
                }
                lastFit = wordEnd;
                fitWidth = w;
                end = wordEnd;
            }
            lines_.push_back({begin, lastFit, fitWidth});
            if (!broke) break;
            begin = lastFit;
            // Spaces at a break belong to neither line. If nothing else is left, no further line
            // is added.
            while (begin < hardEnd && IsSpace(text[begin]))
                ++begin;
            if (begin >= hardEnd) break;
        }
        if (hardEnd >= text.size()) break;
        lineBegin = hardEnd + 1;
    }
    // Trailing spaces do not count towards a line's width.
    for (Line& l : lines_) {
        size_t e = l.end;
        while (e > l.begin && IsSpace(text[e - 1]))
            --e;
        if (e != l.end) l.width = Advance(font, text, l.begin, e, scale);
    }
}

const std::vector<GlyphQuad>& TextLayout::Build(FontAtlas& font, std::string_view text,
                                                float fontSize, const Rect& box,
                                                Text::Alignment alignment) {
    quads_.clear();
    block_ = TextBlock{};
    // Leaves no quads and a cleared block, so nothing remains from the previous text.
    if (fontSize <= 0 || text.empty()) return quads_;
    float scale = fontSize / FontAtlas::kBasePixels;
    BreakLines(font, text, scale, box.width);
    // A label keeps inside its box: a word wider than the box, or a block taller than it,
    // shrinks the text (to kMinFit of its size at most) instead of spilling over its neighbours.
    if (float fit = FitFactor(font, scale, box); fit < 1) {
        scale *= fit;
        // Smaller glyphs may let more words onto a line, so the old breaks and widths no longer
        // hold.
        BreakLines(font, text, scale, box.width);
    }

    const int a = static_cast<int>(alignment);
    const int column = a % 3; // left, centre, right
    const int row = a / 3;    // upper, middle, lower
    const float ascent = font.ascent() * scale, descent = font.descent() * scale;
    const float lineHeight = font.lineHeight() * scale;
    const int n = static_cast<int>(lines_.size());
    block_.lines = n;
    block_.height = (ascent - descent) + (n - 1) * lineHeight;
    for (const Line& l : lines_)
        block_.width = std::max(block_.width, l.width);

    float top = box.y + box.height;
    // y grows upwards and descent is negative. For a box from 0 to 100, ascent 16, descent -4,
    // line height 24 and two lines, the block is 44 high and the first baseline lies at 84, 56 or
    // 28 for upper, middle or lower.
    float firstBaseline = row == 0   ? top - ascent
                          : row == 1 ? box.y + box.height * 0.5f + block_.height * 0.5f - ascent
                                     : box.y - descent + (n - 1) * lineHeight;
    for (int li = 0; li < n; ++li) {
        const Line& l = lines_[li];
        // Each line is aligned by its own width: 40 in a box of 100 starts at 0, 30 or 60.
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.width - l.width) * 0.5f
                                : box.x + box.width - l.width;
        float baseline = firstBaseline - li * lineHeight;
        // Kerning and advances follow the same steps as Advance(), so the glyphs fill the width
        // the line was aligned by.
        uint32_t prev = 0;
        for (size_t i = l.begin; i < l.end;) {
            uint32_t cp = NextCodepoint(text, i);
            if (prev) x += font.Kerning(prev, cp) * scale;
            const FontAtlas::Glyph& g = font.Get(cp);
            // A glyph with nothing to draw makes no quad but still moves the pen.
            if (g.visible) {
                GlyphQuad q;
                q.min = Vec2(x, baseline) + g.boxMin * scale;
                q.max = Vec2(x, baseline) + g.boxMax * scale;
                // v is swapped because the quad's y grows upwards while the glyph's lower edge has
                // the larger v in the atlas.
                q.uvMin = Vec2(g.uvMin.x, g.uvMax.y);
                q.uvMax = Vec2(g.uvMax.x, g.uvMin.y);
                quads_.push_back(q);
            }
            x += g.advance * scale;
            prev = cp;
        }
    }
    return quads_;
}

} // namespace engine::desktop
