/*
 * Checks that describing a type with a macro is not enough to use it: a text can only name, or
 * fill fields with, types that went through RegisterType. The fixture registers one component, and
 * the loads then try it, types left unregistered, and its own fields of unregistered types. The
 * plain tests at the end ask the registry directly. The registry is shared by the whole test
 * program, so they hold only while no other test registers the types that are meant to stay out.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::HasSubstr;
using testing_support::HeadlessTest;

// Described like every type, but only Listed and Mood are ever registered (by any test): the
// others stand for a type whose line was left out of its folder's list.
namespace registry_test {
enum class Shade { Light, Dark };
// No field uses this one. It is there to register an enum twice without making Shade known.
enum class Mood { Calm, Cross };
struct Extra {
    int n = 0;
};
// Registered although the types of two of its fields are not. That does no harm until a text gives
// a value for one of them, so a text with only a count still loads.
class Listed : public Component {
public:
    int count = 0;
    Extra extra;
    Shade shade = Shade::Light;
};
class Unlisted : public Component {};
class UnlistedAsset : public Asset {};
} // namespace registry_test

HG_ENUM(registry_test::Shade, "Light", "Dark");
HG_ENUM(registry_test::Mood, "Calm", "Cross");
HG_RECORD(registry_test::Extra) {
    t.Field("n", &registry_test::Extra::n);
}
HG_COMPONENT(registry_test::Listed) {
    t.Field("count", &registry_test::Listed::count);
    t.Field("extra", &registry_test::Listed::extra);
    t.Field("shade", &registry_test::Listed::shade);
}
HG_COMPONENT(registry_test::Unlisted) {}
HG_ASSET(registry_test::UnlistedAsset) {}

namespace {

class TypeRegistryTest : public HeadlessTest {
protected:
    // Runs before each test of the fixture, so it relies on repeated registration changing
    // nothing, which the last test checks.
    void SetUp() override { RegisterType<registry_test::Listed>(); }
};

TEST_F(TypeRegistryTest, AListedTypeLoadsByItsShortName) {
    auto e = headless.Spawn("Counted", R"({ "components": [ { "type": "Listed", "count": 3 } ] })");
    ASSERT_NE(e->GetComponent<registry_test::Listed>(), nullptr);
    EXPECT_EQ(e->GetComponent<registry_test::Listed>()->count, 3);
    // Texts use the short name "Listed", while this query takes the name with its namespace.
    EXPECT_TRUE(TypeRegistry::Get().IsRegistered("registry_test::Listed"));
}

// The path is compared exactly, the problem only as a part of the message.
struct Unregistered {
    const char* label;
    const char* json;
    const char* path;
    const char* problem;
};

class UnregisteredTypes : public TypeRegistryTest,
                          public testing::WithParamInterface<Unregistered> {};

TEST_P(UnregisteredTypes, AreLoadErrorsNamingTheFileThePathAndTheType) {
    const Unregistered& c = GetParam();
    const LoadError e = headless.LoadFailure("Stray", c.json);
    EXPECT_EQ(e.file(), "Stray.json");
    EXPECT_EQ(e.jsonPath(), c.path) << c.label;
    EXPECT_THAT(e.problem(), HasSubstr(c.problem)) << c.label;
    // The cases include a template and an asset, so both lookups must come back empty after the
    // failure.
    EXPECT_EQ(headless.assets().FindTemplate("Stray"), nullptr);
    EXPECT_EQ(headless.assets().FindAsset("Stray"), nullptr);
}

// The values themselves are well formed: "Dark" is one of the described names and n is a whole
// number, so only the absent registration can make them fail. For the record the path stops at
// "extra" and does not go on to "n".
INSTANTIATE_TEST_SUITE_P(
    DescribedButNotListed, UnregisteredTypes,
    testing::Values(
        Unregistered{"component", R"({ "components": [ { "type": "Unlisted" } ] })",
                     "/components/0/type", "unknown component type \"Unlisted\""},
        Unregistered{"asset", R"({ "type": "UnlistedAsset" })", "/type",
                     "unknown shared asset type \"UnlistedAsset\""},
        Unregistered{"record", R"({ "components": [ { "type": "Listed", "extra": { "n": 1 } } ] })",
                     "/components/0/extra", "the record registry_test::Extra is not registered"},
        Unregistered{"enum", R"({ "components": [ { "type": "Listed", "shade": "Dark" } ] })",
                     "/components/0/shade", "the enum registry_test::Shade is not registered"}),
    [](const auto& info) { return std::string(info.param.label); });

// An enum without registration has no name list at all, so the lookup gives null and not an empty
// list.
TEST(TypeRegistry, ADescriptionAloneRegistersNothing) {
    EXPECT_FALSE(TypeRegistry::Get().IsRegistered("registry_test::Unlisted"));
    EXPECT_EQ(TypeRegistry::Get().Find("Unlisted"), nullptr);
    EXPECT_EQ(TypeRegistry::EnumNames(typeid(registry_test::Shade)), nullptr);
}

TEST(TypeRegistry, RegisteringAgainChangesNothing) {
    // The first round makes the test independent of what ran before it. The pointers and counts
    // are taken after it, so only the second round can change them.
    RegisterType<registry_test::Listed>();
    RegisterType<registry_test::Mood>();
    const TypeInfo* first = TypeRegistry::Get().Find("Listed");
    const auto* moods = TypeRegistry::EnumNames(typeid(registry_test::Mood));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(moods, nullptr);
    const size_t types = TypeRegistry::Get().size();
    const size_t fields = first->fields.size();
    RegisterType<registry_test::Listed>();
    RegisterType<registry_test::Mood>();
    // The same address, not just equal content: a pointer to a type's info taken earlier must stay
    // good when the type is registered again.
    EXPECT_EQ(TypeRegistry::Get().Find("Listed"), first);
    EXPECT_EQ(TypeRegistry::EnumNames(typeid(registry_test::Mood)), moods);
    EXPECT_THAT(*moods, testing::ElementsAre("Calm", "Cross"));
    EXPECT_TRUE(TypeRegistry::Get().IsRegistered("registry_test::Mood"));
    EXPECT_EQ(first->fields.size(), fields) << "fields described twice";
    EXPECT_EQ(TypeRegistry::Get().size(), types);
    EXPECT_EQ(first->qualifiedName, "registry_test::Listed");
    EXPECT_EQ(first->kind, TypeKind::Component);
}

} // namespace
