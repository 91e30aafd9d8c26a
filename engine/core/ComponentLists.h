// The per-step lists of components (update, fixed update, end of frame), in creation order.
// Removal leaves a hole that is compacted once per frame; walks see only the components that
// were listed when they began.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentLists {
public:
    enum Step { Update = 0, Fixed = 1, EndOfFrame = 2 };

    ComponentLists();
    void Add(Component& c);
    void Remove(Component& c);
    void Walk(Step step);
    void Compact();
    size_t Count(Step step) const;

private:
    std::vector<Component*> lists_[3];
    size_t holes_[3] = {0, 0, 0};
};

} // namespace engine
