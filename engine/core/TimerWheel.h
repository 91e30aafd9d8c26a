// A timing wheel for routine waits: O(1) insert and expiry, where a binary heap over 100,000
// waiting routines pays a cache miss per level on every pop. Waits past the wheel's horizon
// park in a small heap until they come within it. Entries that expire in the same frame come
// out in bucket order, then insertion order: deterministic for the same inputs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class TimerWheel {
public:
    struct Entry {
        double wake;
        uint64_t frame; // the frame it was queued in: never expires in that frame
        uint32_t slot, generation;
    };

    static constexpr double kBucketWidth = 1.0 / 256.0;
    static constexpr size_t kBuckets = 4096; // 16 s horizon

    TimerWheel() : buckets_(kBuckets) {}

    void Reserve(size_t) { far_.reserve(64); }

    void Add(const Entry& e, double now) {
        if (e.wake - now >= kHorizon()) {
            far_.push_back(e);
            std::push_heap(far_.begin(), far_.end(), Later);
            return;
        }
        int64_t b = BucketOf(std::max(e.wake, cursorStart()));
        buckets_[static_cast<size_t>(b) % kBuckets].push_back(e);
    }

    // Calls `fire(entry)` for every entry with wake <= now queued before `frame`, and
    // `prefetch(entry, distance)` a few entries ahead so the memory of the next ones is on its way.
    template <class Fire, class Prefetch>
    void Expire(double now, uint64_t frame, Fire&& fire, Prefetch&& prefetch) {
        while (!far_.empty() && far_.front().wake - now < kHorizon()) {
            Entry e = far_.front();
            std::pop_heap(far_.begin(), far_.end(), Later);
            far_.pop_back();
            buckets_[static_cast<size_t>(BucketOf(std::max(e.wake, cursorStart()))) % kBuckets]
                .push_back(e);
        }
        const int64_t last = BucketOf(now);
        while (cursor_ <= last) {
            auto& bucket = buckets_[static_cast<size_t>(cursor_) % kBuckets];
            // In place: due entries fire, the rest slide down. Entries added while firing are
            // appended past `n` and kept for a later frame.
            const size_t n = bucket.size();
            size_t kept = 0;
            for (size_t i = 0; i < n; ++i) {
                if (i + 8 < n) prefetch(bucket[i + 8], 8);
                if (i + 3 < n) prefetch(bucket[i + 3], 3);
                const Entry e = bucket[i];
                if (e.wake <= now && e.frame < frame)
                    fire(e); // may push_back into this very bucket
                else
                    bucket[kept++] = e;
            }
            if (kept != n) {
                bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(kept),
                             bucket.begin() + static_cast<std::ptrdiff_t>(n));
            }
            if (cursor_ == last) break; // partly elapsed: look again next frame
            ++cursor_;
        }
    }

private:
    static constexpr double kHorizon() { return kBucketWidth * (kBuckets - 2); }
    // Times are never negative, so truncation is the floor.
    static int64_t BucketOf(double t) { return static_cast<int64_t>(t * (1.0 / kBucketWidth)); }
    double cursorStart() const { return static_cast<double>(cursor_) * kBucketWidth; }
    static bool Later(const Entry& a, const Entry& b) { return a.wake > b.wake; }

    std::vector<std::vector<Entry>> buckets_;
    std::vector<Entry> far_;
    int64_t cursor_ = 0;
};

} // namespace engine
