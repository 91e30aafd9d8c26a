// Once the pool has grown, starting and running tweens allocates nothing.
#include "tests/engine/tween/TweenFixture.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};

void Count(size_t) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void* Allocate(size_t n) {
    Count(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Over-aligned types (the tween pool's records) come through the aligned forms.
void* AllocateAligned(size_t n, std::align_val_t a) {
    Count(n);
    void* p = nullptr;
    if (posix_memalign(&p, std::max(sizeof(void*), static_cast<size_t>(a)), n ? n : 1) == 0)
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(size_t n) {
    return Allocate(n);
}
void* operator new[](size_t n) {
    return Allocate(n);
}
void* operator new(size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace engine;
using namespace tween_tests;

namespace {
class Counter : public Component {
public:
    int arrivals = 0;
    void Arrived() { ++arrivals; }
};
} // namespace

class TweenAllocation : public TweenTest {
protected:
    // What a level does with tweens in a busy moment: moves with member callbacks, punches,
    // jumps with an update callback, fades, and coin flights of nested sequences with small
    // lambdas; some are killed half way.
    void Round(std::vector<Entity*>& entities, Counter& counter) {
        for (size_t i = 0; i < entities.size(); ++i) {
            Transform& t = entities[i]->transform();
            switch (i % 4) {
            case 0:
                Tweens::Move(t, {1, 2, 3}, 0.3f).OnComplete<&Counter::Arrived>(&counter);
                break;
            case 1:
                Tweens::Jump(t, {0, 0, 5}, 2, 1, 0.4f).OnUpdate([&t] { t.LookAt({0, 0, 5}); });
                break;
            case 2: {
                Sequence coin = Tweens::NewSequence();
                coin.AppendInterval(0.1f)
                    .Append(Tweens::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutCirc))
                    .Join(Tweens::Move(t, {5, 5, 0}, 0.3f).SetEase(Ease::InBack))
                    .AppendCallback([&counter, i] { counter.arrivals += static_cast<int>(i % 2); });
                Sequence flight = Tweens::NewSequence();
                flight.Join(coin).OnComplete<&Counter::Arrived>(&counter);
                break;
            }
            default:
                Tweens::ShakePosition(t, 0.25f, 0.1f, 1, 1);
                Tweens::PunchScale(t, Vec3(0.2f), 0.3f);
                break;
            }
        }
        Frames(10);
        for (size_t i = 0; i < entities.size(); i += 8)
            Tweens::Kill(entities[i]->transform());
        Frames(30);
    }
};

TEST_F(TweenAllocation, StartingAndRunningTweensAfterWarmUpAllocatesNothing) {
    std::vector<Entity*> entities;
    for (int i = 0; i < 600; ++i)
        entities.push_back(&Make("E" + std::to_string(i)));
    auto& counter = Make("Counter").AddComponent<Counter>();
    Round(entities, counter); // warm-up: the pool grows to its peak here
    ASSERT_EQ(tweens().LiveCount(), 0u);
    const size_t capacity = tweens().Capacity();

    g_allocations = 0;
    g_counting = true;
    Round(entities, counter);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_EQ(tweens().LiveCount(), 0u);
    EXPECT_EQ(tweens().Capacity(), capacity);
    EXPECT_GT(counter.arrivals, 0);
}
