// A timing wheel for routine waits: O(1) insert and expiry, where a binary heap over 100,000
// waiting routines pays a cache miss per level on every pop. Entries live in one pooled node
// array linked per bucket, so once the pool has grown to the most waits ever pending, nothing
// allocates. Waits past the wheel's horizon park in a small heap until they come within it.
// Entries that expire in the same frame come out in bucket order, then insertion order:
// deterministic for the same inputs.
#pragma once

#include <algorithm>
#include <cstdint>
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

    void Reserve(size_t n) {
        nodes_.reserve(n + 1);
        far_.reserve(64);
    }

    void Add(const Entry& e, double now) {
        if (e.wake - now >= kHorizon()) {
            far_.push_back(e);
            std::push_heap(far_.begin(), far_.end(), Later);
            return;
        }
        Link(BucketIndex(e.wake), NewNode(e));
    }

    // Calls `fire(entry)` for every entry with wake <= now queued before `frame`, and
    // `prefetch(entry, distance)` for entries a little ahead, so their memory is on its way.
    template <class Fire, class Prefetch>
    void Expire(double now, uint64_t frame, Fire&& fire, Prefetch&& prefetch) {
        while (!far_.empty() && far_.front().wake - now < kHorizon()) {
            Entry e = far_.front();
            std::pop_heap(far_.begin(), far_.end(), Later);
            far_.pop_back();
            Link(BucketIndex(e.wake), NewNode(e));
        }
        const int64_t last = BucketOf(now);
        while (cursor_ <= last) {
            const size_t b = static_cast<size_t>(cursor_) % kBuckets;
            // Detach the bucket's list: entries added while firing start a new one.
            uint32_t n = buckets_[b].head;
            buckets_[b] = Bucket{};
            uint32_t ahead = n;
            for (int k = 0; k < 4 && ahead; ++k)
                ahead = nodes_[ahead].next;
            while (n) {
                if (ahead) {
                    prefetch(nodes_[ahead].entry, 4);
                    ahead = nodes_[ahead].next;
                }
                const uint32_t next = nodes_[n].next;
                const Entry e = nodes_[n].entry;
                if (e.wake <= now && e.frame < frame) {
                    FreeNode(n);
                    fire(e); // may add entries (and reuse node n)
                } else {
                    nodes_[n].next = 0;
                    Link(b, n);
                }
                n = next;
            }
            if (cursor_ == last) break; // partly elapsed: look again next frame
            ++cursor_;
        }
    }

private:
    struct Node {
        Entry entry;
        uint32_t next;
    };
    struct Bucket {
        uint32_t head = 0, tail = 0; // node indices; 0 = none
    };

    static constexpr double kHorizon() { return kBucketWidth * (kBuckets - 2); }
    // Times are never negative, so truncation is the floor.
    static int64_t BucketOf(double t) { return static_cast<int64_t>(t * (1.0 / kBucketWidth)); }
    size_t BucketIndex(double wake) const {
        return static_cast<size_t>(std::max(BucketOf(wake), cursor_)) % kBuckets;
    }
    static bool Later(const Entry& a, const Entry& b) { return a.wake > b.wake; }

    uint32_t NewNode(const Entry& e) {
        if (nodes_.empty()) nodes_.push_back(Node{}); // node 0 = none
        uint32_t i;
        if (free_) {
            i = free_;
            free_ = nodes_[i].next;
        } else {
            i = static_cast<uint32_t>(nodes_.size());
            nodes_.push_back(Node{});
        }
        nodes_[i] = Node{e, 0};
        return i;
    }
    void FreeNode(uint32_t i) {
        nodes_[i].next = free_;
        free_ = i;
    }
    void Link(size_t b, uint32_t i) {
        Bucket& bucket = buckets_[b];
        if (bucket.tail)
            nodes_[bucket.tail].next = i;
        else
            bucket.head = i;
        bucket.tail = i;
    }

    std::vector<Bucket> buckets_;
    std::vector<Node> nodes_;
    std::vector<Entry> far_;
    uint32_t free_ = 0;
    int64_t cursor_ = 0;
};

} // namespace engine
