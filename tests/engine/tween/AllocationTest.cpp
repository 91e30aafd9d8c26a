// Once the pool has grown, starting and running tweens allocates nothing.
#include "tests/engine/tween/TweenFixture.h"
#include "tests/support/AllocationCounter.h"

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

    size_t allocations;
    {
        testing_support::CountAllocations counting;
        Round(entities, counter);
        allocations = counting.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(tweens().LiveCount(), 0u);
    EXPECT_EQ(tweens().Capacity(), capacity);
    EXPECT_GT(counter.arrivals, 0);
}
