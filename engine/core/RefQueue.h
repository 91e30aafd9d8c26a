// A first-in first-out queue of Refs on a ring buffer: pools cycle their objects through it
// every frame, and once it has grown to the pool's size pushing and popping allocate nothing.
#pragma once

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class RefQueue {
public:
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    void Push(Ref<T> item) {
        if (count_ == ring_.size()) Grow();
        ring_[(head_ + count_) % ring_.size()] = item;
        ++count_;
    }
    // The oldest item; throws when the queue is empty.
    Ref<T> Pop() {
        if (count_ == 0) throw InvalidOperationError("Queue empty.");
        Ref<T> item = ring_[head_];
        ring_[head_].Reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
        return item;
    }
    // The i-th oldest item.
    const Ref<T>& operator[](size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    // Drops every item `drop` says so of (it gets the item, or null for one that is gone),
    // keeping the others in order. In place: nothing is allocated.
    template <class Pred>
    void RemoveIf(Pred drop) {
        size_t kept = 0;
        for (size_t i = 0; i < count_; ++i) {
            Ref<T>& item = ring_[(head_ + i) % ring_.size()];
            if (drop(item.Get())) continue;
            ring_[(head_ + kept++) % ring_.size()] = item;
        }
        for (size_t i = kept; i < count_; ++i)
            ring_[(head_ + i) % ring_.size()].Reset();
        count_ = kept;
    }
    void Clear() {
        for (auto& r : ring_)
            r.Reset();
        head_ = 0;
        count_ = 0;
    }

private:
    void Grow() {
        std::vector<Ref<T>> next(ring_.empty() ? 32 : ring_.size() * 2);
        for (size_t i = 0; i < count_; ++i)
            next[i] = (*this)[i];
        ring_ = std::move(next);
        head_ = 0;
    }

    std::vector<Ref<T>> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};

} // namespace engine
