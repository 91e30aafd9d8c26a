/*
 * Keeps three step lists of components and, beside each, a bitmap of those that run, and calls a
 * step on the set bits in list order. Each component stores its index in every list, so Remove and
 * Refresh find its entry without a search. Remove and Walk leave null holes, and Compact closes
 * them and rewrites the indices. Compact must not run during a walk, whose position is a plain
 * index.
 */
#include "engine/core/ComponentLists.h"

#include "engine/core/Component.h"
#include "engine/core/Dispatch.h"

#include <bit>

namespace engine {

ComponentLists::ComponentLists() {
    for (int s = 0; s < 3; ++s) {
        lists_[s].reserve(4096);
        running_[s].reserve(4096 / 64);
    }
}

void ComponentLists::Add(Component& c) {
    const bool runs = c.live_ && c.started_;
    for (int s = 0; s < 3; ++s) {
        const size_t index = lists_[s].size();
        c.listIndex_[s] = static_cast<int32_t>(index);
        lists_[s].push_back(&c);
        // Every 64 entries need a new word: entry 64 gives 64 / 64 = 1, which equals the size
        // while only word 0 exists.
        if (index / 64 == running_[s].size()) running_[s].push_back(0);
        SetBit(static_cast<Step>(s), index, runs);
    }
}

void ComponentLists::Remove(Component& c) {
    for (int s = 0; s < 3; ++s) {
        int32_t i = c.listIndex_[s];
        // A walk may already have dropped the component from this list and counted the hole.
        if (i < 0) continue;
        // Nulling the entry instead of erasing it keeps the other components' indices valid, also
        // in the middle of a walk.
        lists_[s][static_cast<size_t>(i)] = nullptr;
        SetBit(static_cast<Step>(s), static_cast<size_t>(i), false);
        c.listIndex_[s] = -1;
        ++holes_[s];
    }
}

void ComponentLists::Refresh(const Component& c) {
    const bool runs = c.live_ && c.started_;
    for (int s = 0; s < 3; ++s)
        if (c.listIndex_[s] >= 0)
            SetBit(static_cast<Step>(s), static_cast<size_t>(c.listIndex_[s]), runs);
}

size_t ComponentLists::NextRunning(Step step, size_t from, size_t end) const {
    const std::vector<uint64_t>& bits = running_[step];
    size_t w = from / 64;
    // Must come before the read below: past the last entry of a 64-entry list, w is 1 and there
    // may be no word 1.
    if (from >= end) return end;
    // Clears the bits below `from`: for 70, the low 6 bits of word 1.
    uint64_t word = bits[w] & (~uint64_t{0} << (from % 64));
    while (word == 0) {
        if (++w * 64 >= end) return end;
        word = bits[w];
    }
    const size_t found = w * 64 + static_cast<size_t>(std::countr_zero(word));
    // The last word can hold bits past `end`: with end = 70, an entry added at 72 during the walk
    // is found here and turned away.
    return found < end ? found : end;
}

void ComponentLists::Walk(Step step) {
    static constexpr uint8_t kBits[3] = {Component::kSkipUpdate, Component::kSkipFixed,
                                         Component::kSkipEndOfFrame};
    auto& list = lists_[step];
    const uint8_t bit = kBits[step];
    const size_t n = list.size();
    // The bits are read again after every call: a step may switch later components on or off.
    for (size_t i = NextRunning(step, 0, n); i < n; i = NextRunning(step, i + 1, n)) {
        Component* c = list[i];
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
            // Reached only if the step has not itself removed c, so the hole is counted once. An
            // override that calls the empty base version is dropped too.
            list[i] = nullptr;
            SetBit(step, i, false);
            c->listIndex_[step] = -1;
            ++holes_[step];
        }
    }
}

void ComponentLists::Compact() {
    // Of 40 entries, 4 holes are left alone (32 < 40) and 5 are closed.
    for (int s = 0; s < 3; ++s) {
        // Holes cost a walk nothing but a bit test: close them once they are an eighth.
        if (holes_[s] == 0 || holes_[s] * 8 < lists_[s].size()) continue;
        auto& list = lists_[s];
        auto& bits = running_[s];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            Component* c = list[r];
            if (!c) continue;
            // Read before SetBit writes at w: w never passes r, so no bit is overwritten before it
            // has been read.
            const bool runs = (bits[r / 64] >> (r % 64)) & 1;
            c->listIndex_[s] = static_cast<int32_t>(w);
            list[w] = c;
            SetBit(static_cast<Step>(s), w, runs);
            ++w;
        }
        list.resize(w);
        bits.resize((w + 63) / 64);
        // Clears what moved entries left behind in the last word: with w = 70, word 1 keeps its
        // low 6 bits.
        if (w % 64) bits.back() &= (uint64_t{1} << (w % 64)) - 1;
        holes_[s] = 0;
    }
}

size_t ComponentLists::Count(Step step) const {
    return lists_[step].size() - holes_[step];
}

} // namespace engine
