// CanvasGroup: opacity and touch flags for a whole UI subtree. The values that count for an
// element multiply down the tree (opacity) or must all be on (interactable, blocks-raycasts),
// up to and including the nearest group that ignores its parents.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Entity;

struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
public:
    // Clamped to 0..1.
    float alpha() const;
    void SetAlpha(float value);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Folds this group into the state inherited from above.
    void Apply(GroupState& state) const;
    // The state that counts for `entity`: its enabled groups and those of its parents.
    static GroupState Effective(const Entity& entity);

private:
    HG_REFLECTED(CanvasGroup);
    float alpha_ = 1;
};

} // namespace engine
