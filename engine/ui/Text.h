// Text: a label drawn in its RectTransform's rectangle with the given font size, colour and
// alignment. The font is the front end's default unless named.
#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    int fontSize = 14; // canvas units
    Alignment alignment = Alignment::UpperLeft;
    std::string font; // font file name; empty: the default font

    void SetText(std::string value) { text = std::move(value); }
};

} // namespace engine
