// The no-repeat random picker, across many seeds of the world's generator.
#include "framework/RandomNoRepeate.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <set>

using testing_support::HeadlessWorld;

namespace {

constexpr int kSeeds = 40;

std::vector<int> Draw(RandomNoRepeate& picker, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(picker.GetAvailable());
    return out;
}

bool IsPermutation(const std::vector<int>& v, size_t from, int count) {
    std::vector<int> block(v.begin() + static_cast<long>(from),
                           v.begin() + static_cast<long>(from) + count);
    std::sort(block.begin(), block.end());
    for (int i = 0; i < count; ++i)
        if (block[static_cast<size_t>(i)] != i) return false;
    return true;
}

TEST(RandomNoRepeate, CountThreeGivesPermutationsThatNeverRepeatAcrossCycles) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
        HeadlessWorld w(static_cast<uint64_t>(seed));
        RandomNoRepeate picker;
        picker.Init(3);
        auto v = Draw(picker, 6);
        EXPECT_TRUE(IsPermutation(v, 0, 3)) << "seed " << seed << ": " << testing::PrintToString(v);
        EXPECT_NE(v[3], v[2]) << "seed " << seed;
        EXPECT_TRUE(IsPermutation(v, 3, 3)) << "seed " << seed << ": " << testing::PrintToString(v);
    }
}

TEST(RandomNoRepeate, CountTwoAlternates) {
    for (int seed = 1; seed <= kSeeds; ++seed) {
        HeadlessWorld w(static_cast<uint64_t>(seed));
        RandomNoRepeate picker;
        picker.Init(2);
        auto v = Draw(picker, 12);
        EXPECT_TRUE(IsPermutation(v, 0, 2));
        for (size_t i = 1; i < v.size(); ++i)
            EXPECT_NE(v[i], v[i - 1]) << "seed " << seed << " at " << i;
    }
}

// Any count: each cycle hands out every index once, and a cycle never begins with the index
// that ended the one before.
TEST(RandomNoRepeate, EveryCycleIsAPermutationWithoutARepeatAtItsStart) {
    for (int count : {4, 5, 8}) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            HeadlessWorld w(static_cast<uint64_t>(seed));
            RandomNoRepeate picker;
            picker.Init(count);
            const int cycles = 5;
            auto v = Draw(picker, count * cycles);
            for (int c = 0; c < cycles; ++c) {
                size_t start = static_cast<size_t>(c * count);
                EXPECT_TRUE(IsPermutation(v, start, count))
                    << "count " << count << " seed " << seed;
                if (c > 0) {
                    EXPECT_NE(v[start], v[start - 1]) << "count " << count << " seed " << seed;
                }
            }
        }
    }
}

// The picks are random: over the seeds every index comes first in some run, and every order of
// three shows up.
TEST(RandomNoRepeate, PicksAreSpreadOverTheIndices) {
    std::set<int> firsts;
    std::set<std::vector<int>> orders;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        HeadlessWorld w(static_cast<uint64_t>(seed));
        RandomNoRepeate picker;
        picker.Init(3);
        auto v = Draw(picker, 3);
        firsts.insert(v[0]);
        orders.insert(v);
    }
    EXPECT_EQ(firsts.size(), 3u);
    EXPECT_EQ(orders.size(), 6u);
}

TEST(RandomNoRepeate, NothingOrOneToPick) {
    HeadlessWorld w;
    RandomNoRepeate none;
    none.Init(0);
    EXPECT_THAT(Draw(none, 4), testing::Each(-1));
    RandomNoRepeate one;
    one.Init(1);
    EXPECT_THAT(Draw(one, 5), testing::Each(0));
    RandomNoRepeate never;
    EXPECT_EQ(never.GetAvailable(), -1); // without Init the count is 0
}

// Init starts over: the first cycle after it may begin with any index, also the last one handed
// out.
TEST(RandomNoRepeate, InitStartsAFreshFirstCycle) {
    int repeats = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        HeadlessWorld w(static_cast<uint64_t>(seed));
        RandomNoRepeate picker;
        picker.Init(2);
        int last = Draw(picker, 3).back();
        picker.Init(3);
        auto v = Draw(picker, 3);
        EXPECT_TRUE(IsPermutation(v, 0, 3));
        repeats += v[0] == last;
    }
    EXPECT_GT(repeats, 0);
}

TEST(RandomNoRepeate, SameSeedSameSequence) {
    std::vector<int> runs[2];
    for (auto& run : runs) {
        HeadlessWorld w(99);
        RandomNoRepeate picker;
        picker.Init(6);
        run = Draw(picker, 24);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
