// The state digest: what moves it and what does not.
#include "engine/core/StateHash.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Ref;
using engine::StateHasher;
using testing_support::HeadlessTest;

// Uses a fresh hasher for each call, so the result depends on nothing but this value and its
// quantum.
uint64_t HashOf(double value, double quantum) {
    StateHasher h;
    h.AddFloat(value, quantum);
    return h.value();
}

TEST(StateHasher, FloatsHashByTheirQuantisedValue) {
    struct Case {
        double a, b, quantum;
        bool same;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With a quantum of 0.001, 1.0 and 1.00001 both come to 1000 steps, while 1.002 comes to about
    // 1002 and differs. 1e30 and 2e30 exceed what an int64 holds, so they hash alike. NaN has no
    // integer value to convert to, so it needs a hash of its own, whatever its sign, and one
    // distinct from zero.
    const Case cases[] = {
        {0.0, -0.0, 1e-3, true},    {1.0, 1.0 + 1e-5, 1e-3, true}, {1.0, 1.002, 1e-3, false},
        {-3.25, 3.25, 1e-3, false}, {1e30, 2e30, 1e-3, true}, // beyond the int64 range both clamp
        {inf, -inf, 1e-3, false},   {nan, -nan, 1e-3, true},       {nan, 0.0, 1e-3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashOf(c.a, c.quantum) == HashOf(c.b, c.quantum), c.same) << c.a << " vs " << c.b;
}

TEST(StateHasher, OrderAndBoundariesOfWordsCount) {
    StateHasher ab, ba;
    ab.AddU64(1);
    ab.AddU64(2);
    ba.AddU64(2);
    ba.AddU64(1);
    EXPECT_NE(ab.value(), ba.value());
    StateHasher split, joined;
    // Both pairs join up to the same letters, abc, so the hash must also take in where each string
    // ends.
    split.AddString("ab");
    split.AddString("c");
    joined.AddString("a");
    joined.AddString("bc");
    EXPECT_NE(split.value(), joined.value());
    // Small values are padded with zeros to 16 digits, which keeps every printed digest the same
    // length.
    EXPECT_EQ(engine::FormatStateHash(0x00ab).size(), 16u);
    EXPECT_EQ(engine::FormatStateHash(0x1234abcd00ff00ffull), "1234abcd00ff00ff");
}

class Counter : public engine::Component {
public:
    int count = 0;
    // What the component adds to the world's digest; state not added here would go unnoticed.
    void HashState(StateHasher& h) const override { h.AddI64(count); }
};

class StateHashWorld : public HeadlessTest {};

TEST_F(StateHashWorld, PositionsCountToTheMillimetre) {
    engine::Entity& e = world().CreateEntity("Mover");
    const uint64_t at0 = engine::HashWorldState(world());
    EXPECT_EQ(engine::HashWorldState(world()), at0) << "hashing changes nothing";
    // A hundredth of a millimetre is lost in the quantising, whereas the 0.01 used below is ten
    // millimetres and shows.
    e.transform().SetPosition({0.00001f, 0, 0});
    EXPECT_EQ(engine::HashWorldState(world()), at0);
    e.transform().SetPosition({0.01f, 0, 0});
    EXPECT_NE(engine::HashWorldState(world()), at0);
}

TEST_F(StateHashWorld, RandomDrawsAndClockMoveIt) {
    const uint64_t before = engine::HashWorldState(world());
    // Changes no entity, only the state of the generator, and the digest must still notice.
    world().random().NextU32();
    const uint64_t drawn = engine::HashWorldState(world());
    EXPECT_NE(drawn, before);
    Step();
    EXPECT_NE(engine::HashWorldState(world()), drawn);
}

TEST_F(StateHashWorld, ComponentsAddTheirPartOnlyWhileEnabled) {
    engine::Entity& e = world().CreateEntity("Holder");
    Counter& c = e.AddComponent<Counter>();
    const uint64_t zero = engine::HashWorldState(world());
    c.count = 5;
    const uint64_t five = engine::HashWorldState(world());
    EXPECT_NE(five, zero);
    c.SetEnabled(false);
    const uint64_t off = engine::HashWorldState(world());
    // A disabled component is skipped, so a further change to count must leave the digest as it
    // was.
    c.count = 6;
    EXPECT_EQ(engine::HashWorldState(world()), off);
}

TEST_F(StateHashWorld, CosmeticEntitiesAndWhatIsBelowThemAreLeftOut) {
    engine::Entity& game = world().CreateEntity("Game");
    game.AddComponent<Counter>().count = 3;
    const uint64_t bare = engine::HashWorldState(world());

    // An effect pool laid beside it, and effects made under it later, change nothing.
    Ref<engine::Entity> fx = headless.Spawn("Fx", R"({ "name": "Fx", "cosmetic": true,
        "children": [ { "name": "Spark", "position": [1, 2, 3] } ] })");
    ASSERT_TRUE(fx->cosmeticSelf());
    // Created under fx without a flag of its own: IsCosmetic also looks at the ancestors,
    // cosmeticSelf only at the entity itself.
    engine::Entity& label = world().CreateEntity("Label", fx.Get());
    label.AddComponent<Counter>().count = 9;
    EXPECT_TRUE(label.IsCosmetic());
    EXPECT_FALSE(label.cosmeticSelf());
    EXPECT_EQ(engine::HashWorldState(world()), bare);
    // Neither moving the label nor switching off the whole effect may show in the digest.
    label.transform().SetPosition({5, 5, 5});
    fx->SetActive(false);
    EXPECT_EQ(engine::HashWorldState(world()), bare);

    // Taken out of the effect, the same entity counts.
    label.SetParent(nullptr);
    EXPECT_FALSE(label.IsCosmetic());
    EXPECT_NE(engine::HashWorldState(world()), bare);
}

TEST_F(StateHashWorld, TwoWorldsOfOneSeedRunAlike) {
    // Builds a new world on each call, so two runs have only the seed in common.
    auto run = [](uint64_t seed) {
        testing_support::HeadlessWorld w(seed);
        engine::Entity& e = w.world().CreateEntity("Walker");
        for (int i = 0; i < 30; ++i) {
            // The random draw feeds the position, so a difference between seeds reaches the entity
            // as well as the generator.
            e.transform().Translate({w.world().random().Range(-1.0f, 1.0f), 0, 0});
            w.Step();
        }
        return engine::HashWorldState(w.world());
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

} // namespace
