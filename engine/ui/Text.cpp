/*
 * Describes Text for reflection: its Graphic base, its fields, SetText, and the alignment names in
 * the same order as the enumerators.
 */
#include "engine/ui/Text.h"

HG_ENUM(engine::Text::Alignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
        "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
HG_COMPONENT(engine::Text) {
    using engine::Text;
    t.Base<engine::Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("font", &Text::font);
    t.Method("SetText", &Text::SetText);
}
