/*
 * Loads templates and shared assets from JSON text and checks the live objects, the references
 * between them and the errors of texts that can't load. The macros describe a component and an
 * asset whose fields cover the kinds of value under test, and SetUp registers them before it loads
 * three small texts, so @Win, @Lose and $Bullet can be named by the tests. Good texts go through
 * Spawn and are read back from the entities. Broken ones go through LoadFailure and are compared
 * by file, path and problem, with object counts taken before and after to show that nothing stays
 * behind.
 */
#include "engine/core/Template.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace tpl {
// The order counts: HG_ENUM pairs its names with these by position, and a text may give the number
// instead, so 2 means Fly.
enum class Mode { Walk, Run, Fly };

struct Wave {
    int quantity = 0;
    // Not zero, so that a wave whose text leaves the delay out can be told from one that was
    // cleared.
    float delay = 1.5f;
    Mode mode = Mode::Walk;
};

class Channel : public Asset {
public:
    // Raised by OnLoaded and expected to be 1 after a load, so a second call for the same asset
    // would show.
    int loadedCalls = 0;
    Ref<Channel> next;
    void OnLoaded() override { ++loadedCalls; }
    void Ping() { ++pings; }
    int pings = 0;
};

// Calls are counted per holder, so after an event the tests can tell which of two holders was
// reached and with what argument.
class Holder : public Component {
public:
    std::vector<Wave> waves;
    Ref<Channel> channel;
    Ref<Entity> target;
    Ref<Holder> peer;
    TemplateRef spawn;
    Color tint;
    Vec3 offset{0, 0, 0};
    AuthoredEvent onFire;
    int calls = 0;
    void Count() { ++calls; }
    void Add(int n) { calls += n; }
};
} // namespace tpl

HG_ENUM(tpl::Mode, "Walk", "Run", "Fly");
HG_RECORD(tpl::Wave) {
    t.Field("quantity", &tpl::Wave::quantity);
    t.Field("delay", &tpl::Wave::delay);
    t.Field("mode", &tpl::Wave::mode);
}
HG_ASSET(tpl::Channel) {
    t.Field("next", &tpl::Channel::next);
    t.Method("Ping", &tpl::Channel::Ping);
}
HG_COMPONENT(tpl::Holder) {
    t.Field("waves", &tpl::Holder::waves);
    t.Field("channel", &tpl::Holder::channel);
    t.Field("target", &tpl::Holder::target);
    t.Field("peer", &tpl::Holder::peer);
    t.Field("spawn", &tpl::Holder::spawn);
    t.Field("tint", &tpl::Holder::tint);
    t.Field("offset", &tpl::Holder::offset);
    t.Field("onFire", &tpl::Holder::onFire);
    t.Method("Count", &tpl::Holder::Count);
    t.Method("Add", &tpl::Holder::Add);
}

using tpl::Holder;

class TemplateTest : public HeadlessTest {
protected:
    void SetUp() override {
        // Registration comes before the texts, which name Channel and Holder by type. The enum and
        // the record get their own lines, because describing a type does not register it.
        RegisterType<tpl::Mode>();
        RegisterType<tpl::Wave>();
        RegisterType<tpl::Channel>();
        RegisterType<Holder>();
        // Win refers to Lose, which is written after it, so references within a batch must resolve
        // whatever order the texts are written in.
        headless.assets().LoadTexts({
            {"Win", R"({ "type": "Channel", "next": "@Lose" })"},
            {"Lose", R"({ "type": "Channel" })"},
            {"Bullet", R"({ "name": "Bullet", "components": [ { "type": "Holder" } ] })"},
        });
    }
};

TEST_F(TemplateTest, FieldsOfEveryKindLoad) {
    auto root = headless.Spawn("Full", R"({
        "name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
        "components": [ { "type": "Holder", "id": "h",
            "waves": [ { "quantity": 3, "mode": "Run" }, { "quantity": 1, "delay": 0.5, "mode": 2 } ],
            "channel": "@Win", "target": "#kid", "peer": "#kid", "spawn": "$Bullet",
            "tint": "#FF000080", "offset": [0, 1, 0],
            "onFire": [ { "target": "#h", "method": "Count" }, { "target": "#kidHolder", "method": "Add", "arg": 5 },
                        { "target": "#kid", "method": "SetActive", "arg": false },
                        { "target": "@Win", "method": "Ping" } ] } ],
        "children": [ { "name": "Kid", "id": "kid", "components": [ { "type": "Holder", "id": "kidHolder" } ] } ] })");
    // The root's holder refers to the kid and to the kid's holder, both written further down in
    // the same text, so ids must resolve forwards as well.
    Holder* h = root->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->waves.size(), 2u);
    EXPECT_EQ(h->waves[0].quantity, 3);
    EXPECT_FLOAT_EQ(h->waves[0].delay, 1.5f); // construction default kept
    EXPECT_EQ(h->waves[0].mode, tpl::Mode::Run);
    // The second wave gives its mode as the number 2, counted from Walk at 0.
    EXPECT_EQ(h->waves[1].mode, tpl::Mode::Fly);
    EXPECT_EQ(h->channel->name(), "Win");
    EXPECT_EQ(h->channel->next->name(), "Lose");
    EXPECT_EQ(h->channel->loadedCalls, 1);
    EXPECT_EQ(h->target->name(), "Kid");
    EXPECT_EQ(&h->peer->entity(), h->target.Get()); // an entity id finds its component
    EXPECT_EQ(h->spawn.name(), "Bullet");
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(root->transform().forward().x, 1.0f, 1e-5); // +90 about y turns +z to +x
    EXPECT_FLOAT_EQ(root->transform().localScale().y, 2.0f);

    // One Invoke runs all four bindings: Count takes this holder from 0 to 1, Add passes 5 to the
    // kid's holder, SetActive(false) goes to an entity and Ping to a shared asset.
    h->onFire.Invoke();
    EXPECT_EQ(h->calls, 1);
    EXPECT_EQ(h->peer->calls, 5);
    EXPECT_FALSE(h->target->activeSelf());
    EXPECT_EQ(h->channel->pings, 1);
}

TEST_F(TemplateTest, NestedTemplatesKeepTheirOwnIdsAndTakeOverrides) {
    auto root = headless.Spawn(
        "Level", R"({ "name": "Level", "components": [ { "type": "Holder", "target": "#gun" } ],
        "children": [ { "template": "$Bullet", "id": "gun", "name": "Gun", "position": [0, 0, 4], "active": false } ] })");
    Holder* h = root->GetComponent<Holder>();
    // The id "gun" is given where the template is nested, not inside Bullet, and the parent's
    // reference still finds the nested root by it.
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name(), "Gun");
    EXPECT_FALSE(h->target->activeSelf());
    EXPECT_FLOAT_EQ(h->target->transform().position().z, 4.0f);
    // The outer text lists no components for the gun, so this holder can only come from Bullet.
    // The overrides add to the template's content and don't replace it.
    ASSERT_NE(h->target->GetComponent<Holder>(), nullptr);
}

// The label names the test and is printed on failure. The path must match exactly, with "" for the
// document as a whole, while the problem need only be part of the message.
struct BrokenCase {
    const char* label;
    const char* json;
    const char* path;
    const char* problem;
};

class BrokenTemplates : public TemplateTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplates, NameTheFileThePathAndTheProblemAndLeaveNothing) {
    const BrokenCase& c = GetParam();
    // Both counts are taken before the load. The object count also covers what the entity count
    // can't see, such as assets and components.
    size_t entities = world().activeScene().entityCount();
    size_t objects = ObjectTable::LiveCount();
    const LoadError e = headless.LoadFailure("Bad", c.json);
    EXPECT_EQ(e.file(), "Bad.json");
    EXPECT_EQ(e.jsonPath(), c.path) << c.label;
    EXPECT_THAT(e.problem(), testing::HasSubstr(c.problem)) << c.label;
    // A text may describe a template or an asset, so neither lookup may find the failed name.
    EXPECT_EQ(headless.assets().FindTemplate("Bad"), nullptr);
    EXPECT_EQ(headless.assets().FindAsset("Bad"), nullptr);
    Step(); // destroyed staging goes away at the end of the frame
    EXPECT_EQ(world().activeScene().entityCount(), entities);
    EXPECT_EQ(ObjectTable::LiveCount(), objects);
}

// Each path leads to the offending value, with array positions counted from 0. The self nesting
// case depends on the test loading its text under the name "Bad", which is what makes "$Bad" refer
// to itself.
INSTANTIATE_TEST_SUITE_P(
    Core, BrokenTemplates,
    testing::Values(
        BrokenCase{"bad json", R"({ "name": )", "", "invalid JSON"},
        BrokenCase{"number out of range", R"({ "position": [1e309, 0, 0] })", "",
                   "invalid JSON: number overflow parsing '1e309'"},
        BrokenCase{"unknown type", R"({ "components": [ { "type": "Nope" } ] })",
                   "/components/0/type", "unknown component type \"Nope\""},
        BrokenCase{"unknown field", R"({ "components": [ { "type": "Holder", "wavez": [] } ] })",
                   "/components/0/wavez", "unknown field \"wavez\" of Holder"},
        BrokenCase{
            "wrong value type",
            R"({ "components": [ { "type": "Holder", "waves": [ { "quantity": "3" } ] } ] })",
            "/components/0/waves/0/quantity", "expected a whole number"},
        BrokenCase{"bad enum",
                   R"({ "components": [ { "type": "Holder", "waves": [ { "mode": "Swim" } ] } ] })",
                   "/components/0/waves/0/mode", "unknown value \"Swim\""},
        BrokenCase{"dangling id",
                   R"({ "components": [ { "type": "Holder", "target": "#ghost" } ] })",
                   "/components/0/target", "no entity or component with id \"ghost\""},
        BrokenCase{"missing asset",
                   R"({ "components": [ { "type": "Holder", "channel": "@Nope" } ] })",
                   "/components/0/channel", "no shared asset named \"Nope\""},
        BrokenCase{"asset of another type",
                   R"({ "components": [ { "type": "Holder", "peer": "@Win" } ] })",
                   "/components/0/peer", "is a Channel, not a Holder"},
        BrokenCase{"missing template",
                   R"({ "components": [ { "type": "Holder", "spawn": "$Nope" } ] })",
                   "/components/0/spawn", "no template named \"Nope\""},
        BrokenCase{"cosmetic not a flag", R"({ "children": [ { "cosmetic": "yes" } ] })",
                   "/children/0/cosmetic", "expected true or false"},
        BrokenCase{"deep child", R"({ "children": [ { "children": [ { "posit": 1 } ] } ] })",
                   "/children/0/children/0/posit", "unknown entity key"},
        BrokenCase{"duplicate id", R"({ "id": "a", "children": [ { "id": "a" } ] })",
                   "/children/0/id", "used twice"},
        BrokenCase{
            "unknown method",
            R"({ "components": [ { "type": "Holder", "id": "h", "onFire": [ { "target": "#h", "method": "Nope" } ] } ] })",
            "/components/0/onFire/0", "no bindable method \"Nope\""},
        BrokenCase{"self nesting", R"({ "children": [ { "template": "$Bad" } ] })", "/children/0",
                   "contains itself"},
        BrokenCase{"null nested template", R"({ "children": [ { "template": null } ] })",
                   "/children/0/template", "expected a template reference \"$name\", got null"},
        BrokenCase{"unknown asset type", R"({ "type": "Nope" })", "/type",
                   "unknown shared asset type"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "bad json" becomes
        // "bad_json". Labels must still differ from each other after that change.
        std::string n = info.param.label;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        // The cast in the loop above matters where char is signed: isalnum is undefined for
        // negative values other than EOF.
        return n;
    });

// Fine is valid by itself, but Broken gives a number where a reference belongs, and the batch is
// refused as a whole. Win, loaded earlier by SetUp, must survive.
TEST_F(TemplateTest, AFailedBatchLeavesEarlierAssetsAndAddsNone) {
    EXPECT_THROW(headless.assets().LoadTexts({{"Fine", R"({ "type": "Channel" })"},
                                              {"Broken", R"({ "type": "Channel", "next": 3 })"}}),
                 LoadError);
    EXPECT_EQ(headless.assets().FindAsset("Fine"), nullptr);
    EXPECT_NE(headless.assets().FindAsset("Win"), nullptr);
    EXPECT_THROW(headless.assets().LoadText("Win", R"({ "type": "Channel" })"),
                 LoadError); // duplicate name
}
