/*
 * Combines the opacity and touch flags of nested groups, either one step at a time from above
 * (Apply) or by walking up from an element (Effective). Opacities multiply, so 0.5 inside 0.5
 * gives 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeCast.h"

#include <algorithm>

HG_COMPONENT(engine::CanvasGroup) {
    using engine::CanvasGroup;
    t.Field("alpha", &CanvasGroup::alpha_);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace engine {

float CanvasGroup::alpha() const {
    // The registered field is alpha_ itself, so a loaded value can bypass SetAlpha's clamp.
    return std::clamp(alpha_, 0.0f, 1.0f);
}
void CanvasGroup::SetAlpha(float value) {
    alpha_ = std::clamp(value, 0.0f, 1.0f);
}

void CanvasGroup::Apply(GroupState& s) const {
    // The reset comes first, so this group's own values still count.
    if (ignoreParentGroups) s = GroupState{};
    s.alpha *= alpha();
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
}

GroupState CanvasGroup::Effective(const Entity& entity) {
    GroupState s;
    for (const Entity* e = &entity; e; e = e->parent())
        for (const auto& c : e->components()) {
            const auto* g = TypeCast::To<CanvasGroup>(*c);
            if (!g || !g->enabled() || !g->alive()) continue;
            s.alpha *= g->alpha();
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Returns only after folding this group in, which matches the reset in Apply.
            if (g->ignoreParentGroups) return s;
        }
    return s;
}

} // namespace engine
