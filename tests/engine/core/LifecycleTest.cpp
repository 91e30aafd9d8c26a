#include "engine/core/Entity.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
public:
    std::string label = "t";
    Ref<Tracer> other;
    int hits = 0;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnBeforeFirstFrame() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* step) {
        if (g_trace) g_trace->push_back(label + ":" + step);
    }
};

class Quiet : public Component {};

} // namespace

HG_COMPONENT(Tracer) {
    t.Field("label", &Tracer::label);
    t.Field("other", &Tracer::other);
}
HG_COMPONENT(Quiet) {}

class LifecycleTest : public HeadlessTest {
protected:
    std::vector<std::string> trace;
    void SetUp() override {
        RegisterType<Tracer>();
        RegisterType<Quiet>();
        g_trace = &trace;
    }
    void TearDown() override { g_trace = nullptr; }
};

TEST_F(LifecycleTest, StepsRunInOrderAcrossFrames) {
    Entity& e = world().CreateEntity("A");
    auto& t = e.AddComponent<Tracer>();
    t.label = "a";
    EXPECT_THAT(trace, testing::ElementsAre("t:create", "t:enable"));
    trace.clear();
    Step();
    EXPECT_THAT(trace, testing::ElementsAre("a:start", "a:update"));
    trace.clear();
    e.SetActive(false);
    Step();
    e.SetActive(true);
    EXPECT_THAT(trace, testing::ElementsAre("a:disable", "a:enable"));
    trace.clear();
    world().Destroy(e);
    EXPECT_TRUE(Ref<Entity>(&e));
    Step();
    EXPECT_THAT(trace, testing::ElementsAre("a:update", "a:disable", "a:destroy"));
}

TEST_F(LifecycleTest, ALoneComponentDestroyedGoesAtTheEndOfTheFrameAndItsEntityStays) {
    Entity& e = world().CreateEntity("A");
    auto& on = e.AddComponent<Tracer>();
    on.label = "on";
    auto& off = e.AddComponent<Tracer>();
    off.label = "off";
    off.SetEnabled(false);
    auto& kept = e.AddComponent<Quiet>();
    Step();
    trace.clear();

    Ref<Tracer> onRef(&on), offRef(&off);
    world().Destroy(on);
    world().Destroy(off);
    EXPECT_TRUE(trace.empty()) << "nothing happens before the end of the frame";
    EXPECT_TRUE(onRef && offRef);
    Step();
    // The disabled one was never enabled again: it only gets its OnDestroy.
    EXPECT_THAT(trace,
                testing::ElementsAre("on:update", "on:disable", "on:destroy", "off:destroy"));
    EXPECT_FALSE(onRef || offRef);
    EXPECT_EQ(e.GetComponent<Tracer>(), nullptr);
    EXPECT_EQ(e.GetComponent<Quiet>(), &kept);
    EXPECT_TRUE(e.activeSelf());
    trace.clear();
    Step();
    EXPECT_TRUE(trace.empty());
}

TEST_F(LifecycleTest, TemplateBuildsResolvesReferencesAndRunsSteps) {
    auto root = headless.Spawn("Pair", R"({
        "name": "Root",
        "components": [ { "type": "Tracer", "id": "first", "label": "one", "other": "#second" } ],
        "children": [ { "name": "Child", "id": "child",
                        "components": [ { "type": "Tracer", "id": "second", "label": "two" } ] } ] })");
    ASSERT_TRUE(root);
    auto* first = root->GetComponent<Tracer>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->other);
    EXPECT_EQ(first->other->label, "two");
    EXPECT_THAT(trace,
                testing::ElementsAre("one:create", "one:enable", "two:create", "two:enable"));
}

TEST_F(LifecycleTest, BrokenTemplateNamesFileAndPathAndLeavesNothing) {
    size_t before = world().activeScene().entityCount();
    try {
        headless.Spawn("Broken", R"({ "name": "R", "children": [ { "components": [
            { "type": "Tracer", "label": 5 } ] } ] })");
        FAIL() << "expected a load error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "Broken.json");
        EXPECT_EQ(e.jsonPath(), "/children/0/components/0/label");
        EXPECT_THAT(e.problem(), testing::HasSubstr("expected a string"));
    }
    EXPECT_EQ(world().activeScene().entityCount(), before);
    EXPECT_TRUE(trace.empty());
}
