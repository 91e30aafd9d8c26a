/*
 * Registers the fields shared by graphics and looks up their rectangle and canvas afresh on each
 * call, so reparenting or disabling a canvas takes effect at the next lookup.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

HG_ABSTRACT(engine::Graphic) {
    t.Field("color", &engine::Graphic::color);
    t.Field("raycastTarget", &engine::Graphic::raycastTarget);
}

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    for (const Entity* e = &entity(); e; e = e->parent())
        if (Canvas* c = e->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

} // namespace engine
