#include "engine/core/TypeCast.h"
#include "engine/core/Entity.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

// An interface that is not an engine object, so its part sits at an offset in its implementers.
class Speaker {
public:
    virtual ~Speaker() = default;
    virtual std::string Say() const = 0;
    int volume = 7;
};

class Animal : public Component {};
class Dog : public Animal, public Speaker {
public:
    std::string Say() const override { return "woof"; }
};
class Robot : public Component, public Speaker {
public:
    std::string Say() const override { return "beep"; }
};
class Stone : public Component {};

// Asks about itself while its base part is being built and after.
class Growing : public Component {
public:
    Growing();
    bool wasGrownWhileBuilding = true;
};
class Grown : public Growing {};
Growing::Growing() {
    wasGrownWhileBuilding = TypeCast::Is<Grown>(*this);
}

class TypeCastTest : public HeadlessTest {};

// Every cast answers what dynamic_cast answers, the first time (learnt) and after (remembered),
// for a second object of the same class too.
TEST_F(TypeCastTest, AnswersAsDynamicCastDoes) {
    Entity& e = world().CreateEntity("Zoo");
    std::vector<Component*> all = {&e.AddComponent<Dog>(), &e.AddComponent<Robot>(),
                                   &e.AddComponent<Stone>(), &e.AddComponent<Dog>()};
    for (int round = 0; round < 2; ++round)
        for (Component* c : all) {
            SCOPED_TRACE(ShortTypeName(typeid(*c)) + " round " + std::to_string(round));
            EXPECT_EQ(TypeCast::To<Speaker>(*c), dynamic_cast<Speaker*>(c));
            EXPECT_EQ(TypeCast::To<Animal>(*c), dynamic_cast<Animal*>(c));
            EXPECT_EQ(TypeCast::To<Dog>(*c), dynamic_cast<Dog*>(c));
            EXPECT_EQ(TypeCast::To<Robot>(*c), dynamic_cast<Robot*>(c));
            EXPECT_EQ(TypeCast::To<Component>(*c), c);
            EXPECT_EQ(TypeCast::To<Entity>(*c), nullptr);
            const Component& constant = *c;
            EXPECT_EQ(TypeCast::To<Speaker>(constant), dynamic_cast<const Speaker*>(c));
        }
    // The interface part is really there: at an offset, readable and callable.
    Speaker* robot = TypeCast::To<Speaker>(*all[1]);
    ASSERT_NE(robot, nullptr);
    EXPECT_NE(static_cast<void*>(robot), static_cast<void*>(all[1]));
    EXPECT_EQ(robot->Say(), "beep");
    EXPECT_EQ(robot->volume, 7);
}

TEST_F(TypeCastTest, ComponentLookupsFindInterfacesAndBases) {
    Entity& e = world().CreateEntity("Yard");
    e.AddComponent<Stone>();
    Robot& robot = e.AddComponent<Robot>();
    Dog& dog = e.AddComponent<Dog>();
    ASSERT_NE(e.GetComponent<Speaker>(), nullptr);
    EXPECT_EQ(e.GetComponent<Speaker>()->Say(), "beep");
    EXPECT_EQ(e.GetComponent<Animal>(), &dog);
    std::vector<Speaker*> speakers;
    e.GetComponents(speakers);
    EXPECT_THAT(speakers,
                testing::ElementsAre(static_cast<Speaker*>(&robot), static_cast<Speaker*>(&dog)));
    world().DestroyImmediate(robot);
    EXPECT_EQ(e.GetComponent<Speaker>()->Say(), "woof");
}

TEST_F(TypeCastTest, AnObjectReadsAsTheBaseBeingBuiltUntilItIsWhole) {
    Entity& e = world().CreateEntity("Garden");
    Grown& grown = e.AddComponent<Grown>();
    EXPECT_FALSE(grown.wasGrownWhileBuilding);
    EXPECT_TRUE(TypeCast::Is<Grown>(grown));
    EXPECT_EQ(e.GetComponent<Grown>(), &grown);
    // What was learnt about the whole object is not taken for its base class.
    Growing& plain = world().CreateEntity("Pot").AddComponent<Growing>();
    EXPECT_FALSE(TypeCast::Is<Grown>(plain));
    EXPECT_TRUE(TypeCast::Is<Grown>(grown));
}

TEST_F(TypeCastTest, IdsAreOnePerTypeWhateverTheQualifiers) {
    EXPECT_EQ(TypeCast::IdOf<Dog>(), TypeCast::IdOf<const Dog>());
    EXPECT_NE(TypeCast::IdOf<Dog>(), TypeCast::IdOf<Robot>());
    EXPECT_NE(TypeCast::IdOf<Dog>(), TypeCast::IdOf<Animal>());
    EXPECT_GT(TypeCast::IdOf<Stone>(), 0u);
}

} // namespace
