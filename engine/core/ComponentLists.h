// The per-step lists of components (update, fixed update, end of frame), in creation order.
// Removal leaves a hole, closed at the end of a frame once holes are an eighth of the list;
// walks see only the components that were listed when they began. Beside each list a bit per entry
// says whether its component runs (live and started), so a walk skips the pooled and switched-off
// ones without touching them.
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
    // Brings the component's run bits in line with its live and started flags.
    void Refresh(const Component& c);
    void Walk(Step step);
    void Compact();
    size_t Count(Step step) const;

private:
    // The first entry at or after `from` (and before `end`) whose bit is set, or `end`.
    size_t NextRunning(Step step, size_t from, size_t end) const;
    void SetBit(Step step, size_t index, bool value) {
        uint64_t& word = running_[step][index / 64];
        const uint64_t bit = uint64_t{1} << (index % 64);
        word = value ? word | bit : word & ~bit;
    }

    std::vector<Component*> lists_[3];
    std::vector<uint64_t> running_[3];
    size_t holes_[3] = {0, 0, 0};
};

} // namespace engine
