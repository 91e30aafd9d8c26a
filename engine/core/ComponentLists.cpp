#include "engine/core/ComponentLists.h"

#include "engine/core/Component.h"
#include "engine/core/Dispatch.h"

namespace engine {

ComponentLists::ComponentLists() {
    for (auto& l : lists_)
        l.reserve(4096);
}

void ComponentLists::Add(Component& c) {
    for (int s = 0; s < 3; ++s) {
        c.listIndex_[s] = static_cast<int32_t>(lists_[s].size());
        lists_[s].push_back(&c);
    }
}

void ComponentLists::Remove(Component& c) {
    for (int s = 0; s < 3; ++s) {
        int32_t i = c.listIndex_[s];
        if (i < 0) continue;
        lists_[s][static_cast<size_t>(i)] = nullptr;
        c.listIndex_[s] = -1;
        ++holes_[s];
    }
}

void ComponentLists::Walk(Step step) {
    static constexpr uint8_t kBits[3] = {Component::kSkipUpdate, Component::kSkipFixed,
                                         Component::kSkipEndOfFrame};
    auto& list = lists_[step];
    const uint8_t bit = kBits[step];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->live_ || !c->started_) continue;
        switch (step) {
        case Update:
            Guarded([c] { c->OnUpdate(); });
            break;
        case Fixed:
            Guarded([c] { c->OnFixedUpdate(); });
            break;
        case EndOfFrame:
            Guarded([c] { c->OnEndOfFrame(); });
            break;
        }
        // The base version marks the step unused: drop the component from this list.
        if (list[i] == c && (c->skip_ & bit)) {
            list[i] = nullptr;
            c->listIndex_[step] = -1;
            ++holes_[step];
        }
    }
}

void ComponentLists::Compact() {
    for (int s = 0; s < 3; ++s) {
        if (holes_[s] == 0) continue;
        auto& list = lists_[s];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r];
            if (!c) continue;
            c->listIndex_[s] = static_cast<int32_t>(w);
            list[w++] = c;
        }
        list.resize(w);
        holes_[s] = 0;
    }
}

size_t ComponentLists::Count(Step step) const {
    return lists_[step].size() - holes_[step];
}

} // namespace engine
