// TextLayout: places a label's glyphs inside its rectangle: lines break at '\n' and, when a
// word would cross the right edge, before that word (a word wider than the box stays on its
// own line); lines are aligned left, centred or right, and the block top, middle or bottom.
// Text wider or taller than its box is drawn smaller so that it fits (down to kMinFit of its
// size; beyond that it overflows). Works in the element's own space (y up), in the same
// units as the font size, so the caller maps the quads to the screen.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/ui/Text.h"

#include <string_view>
#include <vector>

namespace engine::desktop {

class FontAtlas;

struct GlyphQuad {
    Vec2 min{0, 0}, max{0, 0};     // in the element's space, y up
    Vec2 uvMin{0, 0}, uvMax{0, 0}; // the atlas points at `min` and at `max`
};

struct TextBlock {
    int lines = 0;
    float width = 0;  // the widest line
    float height = 0; // first ascent to last descent
};

class TextLayout {
public:
    // The smallest share of its size that a label is shrunk to when it does not fit its box.
    static constexpr float kMinFit = 0.5f;

    TextLayout();
    // Lays out `text` and returns the quads (valid until the next call).
    const std::vector<GlyphQuad>& Build(FontAtlas& font, std::string_view text, float fontSize,
                                        const Rect& box, Text::Alignment alignment);
    const TextBlock& block() const { return block_; }

    // What `fontSize` must be multiplied by for `text`, broken into lines, to fit `box`: 1 when it
    // fits as authored, less when it would be drawn smaller (no lower limit).
    float FitAtSize(FontAtlas& font, std::string_view text, float fontSize, const Rect& box);

    // The width of one line of text, no wrapping.
    static float MeasureLine(FontAtlas& font, std::string_view text, float fontSize);

private:
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };
    void BreakLines(FontAtlas& font, std::string_view text, float scale, float maxWidth);
    // What the size must be multiplied by for the broken lines to fit the box (at most 1,
    // at least `floor`).
    float FitFactor(FontAtlas& font, float scale, const Rect& box, float floor = kMinFit) const;

    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
    TextBlock block_;
};

} // namespace engine::desktop
