/*
 * Gives the type registry the four stored numbers of a rectangle by name.
 */
#include "engine/render/Rect.h"

#include "engine/core/TypeRegistry.h"

HG_RECORD(engine::Rect) {
    t.Field("x", &engine::Rect::x);
    t.Field("y", &engine::Rect::y);
    t.Field("width", &engine::Rect::width);
    t.Field("height", &engine::Rect::height);
}
