// Glyph baking and text placement, without a GL context.
#include "engine/desktop/TextLayout.h"
#include "engine/desktop/DesktopError.h"
#include "engine/desktop/FontAtlas.h"
#include "tests/engine/desktop/DesktopTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace desktop_test {
namespace {

using engine::Rect;
using engine::Text;
using engine::desktop::FontAtlas;
using engine::desktop::GlyphQuad;
using engine::desktop::TextBlock;
using engine::desktop::TextLayout;

// The atlas is loaded on the first call and then shared by the tests in this process, so a glyph
// that one test bakes is still there for the next. Tests that watch its growth compare with a
// count taken just before.
FontAtlas& Font() {
    static auto font = FontAtlas::FromFile(AssetsFolder() + "/fonts/DejaVuSans.ttf");
    return *font;
}

// The bounds start inside out, so the first quad sets them. With no quads they stay that way, and
// maxY - minY comes out near -2e9.
struct Ink {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Ink InkOf(const std::vector<GlyphQuad>& quads) {
    Ink ink;
    for (const GlyphQuad& q : quads) {
        ink.minX = std::min(ink.minX, q.min.x);
        ink.minY = std::min(ink.minY, q.min.y);
        ink.maxX = std::max(ink.maxX, q.max.x);
        ink.maxY = std::max(ink.maxY, q.max.y);
    }
    return ink;
}

TEST(FontAtlas, BakesPrintableAsciiAtOnceAndOthersOnDemand) {
    FontAtlas& f = Font();
    // Printable ASCII runs from 0x20 to 0x7E, which is 95 characters.
    EXPECT_GE(f.glyphCount(), 95u);
    EXPECT_GT(f.ascent(), 0);
    EXPECT_LT(f.descent(), 0);
    const FontAtlas::Glyph& a = f.Get('A');
    EXPECT_TRUE(a.visible);
    EXPECT_GT(a.advance, 10);
    EXPECT_LT(a.uvMin.x, a.uvMax.x);
    EXPECT_FALSE(f.Get(' ').visible);
    // The count rises by one only if é was not baked earlier, so no other test may ask the shared
    // atlas for it first. The second Get must find the baked glyph and leave the count as it is.
    size_t before = f.glyphCount();
    const FontAtlas::Glyph& e = f.Get(0x00E9); // é
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(f.glyphCount(), before + 1);
    f.Get(0x00E9);
    EXPECT_EQ(f.glyphCount(), before + 1);
}

TEST(FontAtlas, MissingGlyphsAndAFullAtlasFallBackToAQuestionMark) {
    FontAtlas& f = Font();
    const FontAtlas::Glyph& q = f.Get('?');
    // Addresses are compared, not contents: the fallback hands out the very glyph stored for '?',
    // not a copy of it.
    EXPECT_EQ(&f.Get(0x10FFF0), &q); // a private-use point the font lacks

    // A tiny atlas fills up: later glyphs show as '?', nothing is written out of bounds.
    std::ifstream in(AssetsFolder() + "/fonts/DejaVuSans.ttf", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // 64 is the side of the square atlas, so it holds 64 * 64 = 4096 pixels, far too few for the
    // whole set at its baked size.
    FontAtlas small(bytes, "small", 64);
    EXPECT_EQ(small.pixels().size(), 64u * 64u);
    EXPECT_EQ(&small.Get(0x00E9), &small.Get('?'));
}

TEST(FontAtlas, BrokenFilesAreRefusedByName) {
    // The inner catch checks that the message names the path, then throws again. Without that
    // second throw EXPECT_THROW would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                FontAtlas::FromFile("/nonexistent/font.ttf");
            } catch (const engine::desktop::DesktopError& e) {
                EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
                throw;
            }
        },
        engine::desktop::DesktopError);
    // Round brackets make this 100 bytes of value 7; braces would make a list of two bytes, 100
    // and 7.
    EXPECT_THROW(FontAtlas(std::vector<uint8_t>(100, 7), "junk.ttf"),
                 engine::desktop::DesktopError);
    EXPECT_THROW(FontAtlas(std::vector<uint8_t>{}, "empty.ttf"), engine::desktop::DesktopError);
}

TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
    };
    // In "\xE2\x28\xA1" the broken lead byte uses up one byte only, so 0x28 is still read as
    // itself and the stray 0xA1 gets its own 0xFFFD. The last text is written in two pieces
    // because 'a' is a hex digit and would join the escape before it.
    const Case cases[] = {
        {"Hi", {'H', 'i'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                       // cut short
        {"\xE2\x28\xA1", {0xFFFD, 0x28, 0xFFFD}}, // bad continuation
        {"\xFF"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // NextCodepoint moves i forward itself, so the loop has no step of its own. It must
        // consume at least one byte even for broken input, or this would never end.
        for (size_t i = 0; i < c.text.size();)
            got.push_back(engine::desktop::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

struct AlignCase {
    Text::Alignment alignment;
    int column; // 0 left, 1 centre, 2 right
    int row;    // 0 top, 1 middle, 2 bottom
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PlacesTheBlockInTheBox) {
    const AlignCase& c = GetParam();
    TextLayout layout;
    // The box is centred on the origin, spanning -200..200 by -100..100, so centred ink has its
    // middle at 0.
    const Rect box{-200, -100, 400, 200};
    Ink ink = InkOf(layout.Build(Font(), "Wave", 40, box, c.alignment));
    const float centreX = (ink.minX + ink.maxX) * 0.5f, centreY = (ink.minY + ink.maxY) * 0.5f;
    // Entry n is how far the ink lies from its place in column or row n, so the chosen one should
    // be near 0. LowerRight checks ink.maxX - 200 and ink.minY + 100; y grows upwards.
    const float xs[3] = {ink.minX - box.x, centreX, ink.maxX - (box.x + box.width)};
    const float ys[3] = {ink.maxY - (box.y + box.height), centreY, ink.minY - box.y};
    // Glyph boxes carry a little distance-field margin and side bearing.
    EXPECT_NEAR(xs[c.column], 0, 8) << "horizontal";
    EXPECT_NEAR(ys[c.row], 0, 12) << "vertical";
    // The padding is given in baked pixels, so it is scaled to the drawn size of 40, with one unit
    // more for rounding.
    const float margin = FontAtlas::kPadding * 40 / FontAtlas::kBasePixels + 1;
    EXPECT_GE(ink.minX, box.x - margin);
    EXPECT_LE(ink.maxX, box.x + box.width + margin);
}

using A = Text::Alignment;
INSTANTIATE_TEST_SUITE_P(
    All, Alignment,
    ::testing::Values(AlignCase{A::UpperLeft, 0, 0}, AlignCase{A::UpperCenter, 1, 0},
                      AlignCase{A::UpperRight, 2, 0}, AlignCase{A::MiddleLeft, 0, 1},
                      AlignCase{A::MiddleCenter, 1, 1}, AlignCase{A::MiddleRight, 2, 1},
                      AlignCase{A::LowerLeft, 0, 2}, AlignCase{A::LowerCenter, 1, 2},
                      AlignCase{A::LowerRight, 2, 2}));

TEST(TextLayout, WrapsAtWordsWithinTheBoxWidth) {
    TextLayout layout;
    const float size = 30;
    float oneWord = TextLayout::MeasureLine(Font(), "defend", size);
    // The width is measured from the font, so the expected breaks do not hang on fixed numbers:
    // "defend" takes two thirds of the line and leaves too little for "the".
    const Rect box{0, 0, oneWord * 1.5f, 500};
    auto quads = layout.Build(Font(), "defend the gate now", size, box, A::UpperLeft);
    EXPECT_EQ(layout.block().lines, 3); // "defend" / "the gate" / "now"
    EXPECT_LE(layout.block().width, box.width + 0.5f);
    for (const GlyphQuad& q : quads)
        EXPECT_LE(q.max.x, box.width + 2);
    // Lines go downwards.
    Ink ink = InkOf(quads);
    // Three lines of size 30 must span more than 75 units, which a single line could not.
    EXPECT_GT(ink.maxY - ink.minY, 2.5f * size);
}

TEST(TextLayout, NewlinesBreakAndAnOverlongWordStaysWhole) {
    TextLayout layout;
    layout.Build(Font(), "Get\nReady!", 30, {0, 0, 1000, 500}, A::UpperLeft);
    EXPECT_EQ(layout.block().lines, 2);
    layout.Build(Font(), "Supercalifragilistic", 30, {0, 0, 20, 500}, A::UpperLeft);
    EXPECT_EQ(layout.block().lines, 1);
    // The empty line between the two breaks counts too.
    layout.Build(Font(), "a\n\nb", 30, {0, 0, 1000, 500}, A::UpperLeft);
    EXPECT_EQ(layout.block().lines, 3);
}

// A label that does not fit its box is drawn smaller, down to half its size; one that fits keeps
// its size.
struct FitCase {
    const char* name;
    const char* text;
    float boxWidth, boxHeight; // in multiples of the text's natural one-line width and height
    float expectedShare;       // of the natural size
};

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, ShrinksALabelIntoItsBox) {
    const FitCase& c = GetParam();
    const float size = 56;
    TextLayout layout;
    // The first build has room to spare and so gives the natural size. It is copied because the
    // next Build replaces what block() reports.
    layout.Build(Font(), c.text, size, {0, 0, 1e6f, 1e6f}, A::MiddleCenter);
    const TextBlock natural = layout.block();
    const Rect box{0, 0, natural.width * c.boxWidth, natural.height * c.boxHeight};
    Ink ink = InkOf(layout.Build(Font(), c.text, size, box, A::MiddleCenter));
    const TextBlock& got = layout.block();
    // The text stays on one line, so its height grows and shrinks with the font size and the ratio
    // is the scale that was applied.
    EXPECT_NEAR(got.height / natural.height, c.expectedShare, 0.02f);
    // At the lower limit the text may still stick out of its box, so the bounds are checked only
    // above it.
    if (c.expectedShare > TextLayout::kMinFit) {
        EXPECT_LE(got.width, box.width + 0.5f);
        EXPECT_LE(got.height, box.height + 0.5f);
        const float margin = FontAtlas::kPadding * size / FontAtlas::kBasePixels + 1;
        EXPECT_GE(ink.minX, box.x - margin);
        EXPECT_LE(ink.maxX, box.x + box.width + margin);
    }
}

// The smaller of the two box shares decides, held between kMinFit and 1: 0.9 wide and 0.6 high
// gives 0.6, while 0.2 stops at kMinFit. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fit,
    ::testing::Values(FitCase{"Fits", "SETTINGS", 1.2f, 1.2f, 1},
                      FitCase{"TooWide", "SETTINGS", 0.7f, 3, 0.7f},
                      FitCase{"TooLow", "RESTART", 3, 0.8f, 0.8f},
                      FitCase{"BothTheTighterWins", "RESTART", 0.9f, 0.6f, 0.6f},
                      FitCase{"NoSmallerThanHalf", "SETTINGS", 0.2f, 3, TextLayout::kMinFit}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, SizeScalesTheInkAndNothingComesOfEmptyText) {
    TextLayout layout;
    const Rect box{0, 0, 2000, 2000};
    Ink small = InkOf(layout.Build(Font(), "H", 20, box, A::LowerLeft));
    Ink big = InkOf(layout.Build(Font(), "H", 80, box, A::LowerLeft));
    // 80 / 20 = 4, and the box is large enough that neither letter is shrunk to fit.
    EXPECT_NEAR((big.maxY - big.minY) / (small.maxY - small.minY), 4.0f, 0.2f);
    EXPECT_TRUE(layout.Build(Font(), "", 20, box, A::LowerLeft).empty());
    EXPECT_TRUE(layout.Build(Font(), "H", 0, box, A::LowerLeft).empty());
    EXPECT_TRUE(layout.Build(Font(), "   ", 20, box, A::LowerLeft).empty());
}

} // namespace
} // namespace desktop_test
