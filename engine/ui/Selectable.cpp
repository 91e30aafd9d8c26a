#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

HG_ABSTRACT(engine::Selectable) {
    t.Field("interactable", &engine::Selectable::interactable);
}

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::Effective(entity()).interactable;
}

} // namespace engine
