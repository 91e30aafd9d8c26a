/*
 * Follows components from creation to destruction and checks which lifecycle steps run, in what
 * order and how often. Tracer and Actor write "label:step" entries through a global pointer to the
 * fixture's trace, and an Actor can also run a function during one chosen step. The first tests
 * cover single entities and templates. The later ones switch, destroy and nest entities while the
 * world is walking over them, where steps could be skipped, repeated or run too late.
 */
#include "engine/core/Entity.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <utility>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

std::vector<std::string>* g_trace = nullptr;

// Notes its steps under a label. On an active entity create and enable run inside AddComponent,
// before a test can set the label, so they appear under the default "t".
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

// Describes the fields that a template's JSON may set, under the names used there.
HG_COMPONENT(Tracer) {
    t.Field("label", &Tracer::label);
    t.Field("other", &Tracer::other);
}
HG_COMPONENT(Quiet) {}

class LifecycleTest : public HeadlessTest {
protected:
    std::vector<std::string> trace;
    // The types have to be registered before Spawn can build them by name from a template.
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
    // The step taken while inactive left no update, and switching back on does not create the
    // component again.
    EXPECT_THAT(trace, testing::ElementsAre("a:disable", "a:enable"));
    trace.clear();
    world().Destroy(e);
    // Destroy only queues the entity: references still find it until the frame ends.
    EXPECT_TRUE(Ref<Entity>(&e));
    Step();
    // The entity still gets its update in the frame that destroys it. There is no second start,
    // even though it was switched off and on in between.
    EXPECT_THAT(trace, testing::ElementsAre("a:update", "a:disable", "a:destroy"));
}

TEST_F(LifecycleTest, ALoneComponentDestroyedGoesAtTheEndOfTheFrameAndItsEntityStays) {
    Entity& e = world().CreateEntity("A");
    auto& on = e.AddComponent<Tracer>();
    on.label = "on";
    auto& off = e.AddComponent<Tracer>();
    off.label = "off";
    // Its disable step happens here, and the trace is cleared before the part under test.
    off.SetEnabled(false);
    auto& kept = e.AddComponent<Quiet>();
    Step();
    trace.clear();

    Ref<Tracer> onRef(&on), offRef(&off);
    // Destroying a component by itself must leave its entity and the sibling Quiet alone.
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
    // "#second" points forward to a component of a child that comes later in the text, so
    // references can only be resolved once the whole tree is known.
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
    // The labels are already "one" and "two" at create, so fields are filled in before the first
    // step runs, unlike with AddComponent.
    EXPECT_THAT(trace,
                testing::ElementsAre("one:create", "one:enable", "two:create", "two:enable"));
}

TEST_F(LifecycleTest, BrokenTemplateNamesFileAndPathAndLeavesNothing) {
    // Counted beforehand, to show that entities built before the error was found do not stay in
    // the scene.
    size_t before = world().activeScene().entityCount();
    try {
        headless.Spawn("Broken", R"({ "name": "R", "children": [ { "components": [
            { "type": "Tracer", "label": 5 } ] } ] })");
        FAIL() << "expected a load error";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "Broken.json");
        // The path counts from 0 and leads to the exact field, here a number where a string
        // belongs.
        EXPECT_EQ(e.jsonPath(), "/children/0/components/0/label");
        EXPECT_THAT(e.problem(), testing::HasSubstr("expected a string"));
    }
    EXPECT_EQ(world().activeScene().entityCount(), before);
    // Not even a create step ran for the parts that were valid.
    EXPECT_TRUE(trace.empty());
}

// ---- contracts through a hierarchy ---------------------------------------------------------

namespace {

// The values index the name table in StepName, so a new step has to go in the same place in both.
enum class At { Create, Enable, Start, Fixed, Update, EndOfFrame, Disable };

const char* StepName(At s) {
    constexpr const char* kNames[] = {"create", "enable", "start",  "fixed",
                                      "update", "end",    "disable"};
    return kNames[static_cast<int>(s)];
}

// Notes every step like Tracer and runs `act` once, at `when`, after noting it.
class Actor : public Component {
public:
    // Labelled at construction: an active entity runs the first steps inside AddComponent.
    explicit Actor(std::string name) : label(std::move(name)) {}
    std::string label;
    At when = At::Update;
    std::function<void(Actor&)> act;
    int poked = 0;

protected:
    void OnCreate() override { Run(At::Create); }
    void OnEnable() override { Run(At::Enable); }
    void OnBeforeFirstFrame() override { Run(At::Start); }
    void OnFixedUpdate() override { Run(At::Fixed); }
    void OnUpdate() override { Run(At::Update); }
    void OnEndOfFrame() override { Run(At::EndOfFrame); }
    void OnDisable() override { Run(At::Disable); }
    // Only notes: At has no value for destruction, so an Actor cannot act here.
    void OnDestroy() override {
        if (g_trace) g_trace->push_back(label + ":destroy");
    }

private:
    void Run(At s) {
        if (g_trace) g_trace->push_back(label + ":" + StepName(s));
        // The exchange empties act before calling it. If the function brings about the same step
        // again, it is not run twice, and the callable stays alive until its call returns even if
        // act is assigned anew.
        if (s == when && act) std::exchange(act, nullptr)(*this);
    }
};

// On an active entity create and enable are over before when and act are set, so a test that acts
// in those steps must add its actor under an inactive entity.
Actor& AddActor(Entity& e, const std::string& label, At when = At::Update,
                std::function<void(Actor&)> act = nullptr) {
    auto& a = e.AddComponent<Actor>(label);
    a.when = when;
    a.act = std::move(act);
    return a;
}

// Picks one label's steps and strips the label: "mid:enable" gives "enable" for "mid". Searching
// with the colon at position 0 keeps "root" from matching "root2:enable".
std::vector<std::string> Of(const std::vector<std::string>& trace, const std::string& label) {
    std::vector<std::string> out;
    for (const auto& t : trace)
        if (t.rfind(label + ":", 0) == 0) out.push_back(t.substr(label.size() + 1));
    return out;
}

} // namespace

TEST_F(LifecycleTest, ActivationRunsParentFirstAndStartsComeBeforeAnyUpdate) {
    // Inactive from the start, so the components added below hold back even their create step.
    Entity& root = world().CreateEntity("Root", nullptr, false);
    Entity& mid = world().CreateEntity("Mid", &root);
    Entity& leaf = world().CreateEntity("Leaf", &mid);
    // Added leaf first: updates follow the order components were added, not the hierarchy.
    AddActor(leaf, "leaf");
    AddActor(root, "r1");
    AddActor(root, "r2");
    AddActor(mid, "mid");
    EXPECT_TRUE(trace.empty()) << "nothing runs under an inactive root";

    root.SetActive(true);
    // Switching on goes down the tree, parent before child, and each component is created and
    // enabled before the next one is touched.
    EXPECT_THAT(trace,
                testing::ElementsAre("r1:create", "r1:enable", "r2:create", "r2:enable",
                                     "mid:create", "mid:enable", "leaf:create", "leaf:enable"));
    trace.clear();
    Step(1, 0.01f); // no fixed step
    // Starts follow the activation order, while updates and end steps follow the order of adding.
    // All four starts come before the first update, so an update can rely on every other component
    // having started.
    EXPECT_THAT(trace, testing::ElementsAre("r1:start", "r2:start", "mid:start", "leaf:start",
                                            "leaf:update", "r1:update", "r2:update", "mid:update",
                                            "leaf:end", "r1:end", "r2:end", "mid:end"));
    trace.clear();
    root.SetActive(false);
    EXPECT_THAT(trace,
                testing::ElementsAre("r1:disable", "r2:disable", "mid:disable", "leaf:disable"));
    trace.clear();
    root.SetActive(true);
    // 0.01 + 0.001 s is still below one fixed step, so no "fixed" entry shows up.
    Step(1, 0.001f);
    EXPECT_THAT(Of(trace, "mid"), testing::ElementsAre("enable", "update", "end"))
        << "created and started once only";
}

TEST_F(LifecycleTest, AStepThatChangesTheHierarchyIsSeenByTheRestOfTheActivation) {
    Entity& root = world().CreateEntity("Root", nullptr, false);
    Entity& shut = world().CreateEntity("Shut", &root);
    Entity& gone = world().CreateEntity("Gone", &root);
    // Runs in the root's first create step, before the walk gets down to the children.
    AddActor(root, "root", At::Create, [&](Actor&) { shut.SetActive(false); });
    // Runs one step later, in the enable of the root's second component, and removes a child that
    // the walk still has ahead of it.
    AddActor(root, "root2", At::Enable, [&](Actor& a) { a.world().DestroyImmediate(gone); });
    AddActor(shut, "shut");
    AddActor(gone, "gone");
    root.SetActive(true);
    EXPECT_TRUE(Of(trace, "shut").empty()) << "switched off before the walk reached it";
    EXPECT_TRUE(Of(trace, "gone").empty()) << "never created, so never destroyed either";
    // Having been passed over, the entity gets its create step only now, on its first real
    // activation.
    shut.SetActive(true);
    EXPECT_THAT(Of(trace, "shut"), testing::ElementsAre("create", "enable"));
}

TEST_F(LifecycleTest, EveryOtherComponentOfAnEntityStillGetsItsStepWhenOneDestroysAComponent) {
    // While an entity switches on, switches off or is destroyed, one of its three components
    // destroys itself or a sibling at once; the survivors must not be skipped.
    enum class Change { On, Off, Destroyed };
    struct Case {
        Change change;
        At when;
        int actor;  // the component that acts
        int victim; // the component it destroys
    };
    // The pairs cover a component destroying itself, one already passed in the walk (1 destroys 0)
    // and, in the last case, one not yet reached (0 destroys 2).
    const Case cases[] = {
        {Change::On, At::Create, 0, 0},         {Change::On, At::Enable, 1, 0},
        {Change::On, At::Enable, 1, 1},         {Change::Off, At::Disable, 0, 0},
        {Change::Off, At::Disable, 1, 0},       {Change::Destroyed, At::Disable, 0, 0},
        {Change::Destroyed, At::Disable, 1, 0}, {Change::Destroyed, At::Disable, 0, 2},
    };
    for (const Case& c : cases) {
        const char* changes[] = {"switching on", "switching off", "destruction"};
        SCOPED_TRACE(std::string(changes[static_cast<int>(c.change)]) + ", " + StepName(c.when) +
                     ": c" + std::to_string(c.actor) + " destroys c" + std::to_string(c.victim));
        // For switching on, the entity starts inactive so that create and enable are still to
        // come. In the other cases it starts active, and those steps are cleared from the trace.
        Entity& e = world().CreateEntity("E", nullptr, c.change != Change::On);
        Ref<Entity> entity(e);
        std::vector<Actor*> actors;
        for (int i = 0; i < 3; ++i)
            actors.push_back(&AddActor(e, "c" + std::to_string(i)));
        Actor* victim = actors[c.victim];
        // Set after all three were added, so adding them cannot set off the action early.
        actors[c.actor]->when = c.when;
        actors[c.actor]->act = [victim](Actor& a) { a.world().DestroyImmediate(*victim); };
        trace.clear();
        if (c.change == Change::Destroyed)
            world().DestroyImmediate(e);
        else
            e.SetActive(c.change == Change::On);
        Step(1, 0.001f); // a survivor left live under an inactive entity would update here
        for (int i = 0; i < 3; ++i) {
            const std::string label = "c" + std::to_string(i);
            if (i == c.victim) {
                // The steps before the destruction differ from case to case, so only the
                // destruction itself is required.
                EXPECT_THAT(Of(trace, label), testing::Contains("destroy")) << label;
                continue;
            }
            switch (c.change) {
            case Change::On:
                // A survivor gets its whole first frame. No fixed step appears: the eight cases
                // share one world, but their steps add up to only 0.008 s.
                EXPECT_THAT(Of(trace, label),
                            testing::ElementsAre("create", "enable", "start", "update", "end"))
                    << label;
                break;
            case Change::Off:
                // Nothing but the disable step: an update here would mean the component was left
                // in the frame's walk.
                EXPECT_THAT(Of(trace, label), testing::ElementsAre("disable")) << label;
                break;
            case Change::Destroyed:
                EXPECT_THAT(Of(trace, label), testing::ElementsAre("disable", "destroy")) << label;
                break;
            }
        }
        // When the entity itself was destroyed the reference is empty by now; otherwise it is
        // removed so that it does not run along in the next case.
        if (entity) world().DestroyImmediate(*entity);
    }
}

TEST_F(LifecycleTest, DestroyingATreeDisablesEverythingBeforeDestroyingAnything) {
    Entity& root = world().CreateEntity("Root");
    Entity& child = world().CreateEntity("Child", &root);
    // Never active, so its component is never created and must appear in neither half of the
    // teardown.
    Entity& asleep = world().CreateEntity("Asleep", &root, false);
    Entity& leaf = world().CreateEntity("Leaf", &child);
    AddActor(root, "root");
    AddActor(child, "on");
    // Created and then switched off, so it is owed a destroy step but no further disable.
    AddActor(child, "off").SetEnabled(false);
    AddActor(asleep, "asleep");
    // Destroying its own entity again from its OnDisable changes nothing.
    AddActor(leaf, "leaf", At::Disable, [](Actor& a) {
        a.world().Destroy(a.entity());
        a.world().DestroyImmediate(a.entity());
    });
    Step();
    trace.clear();
    Ref<Entity> leafRef(leaf);
    world().Destroy(root);
    Step();
    // The frame's own steps first, then the destruction.
    std::vector<std::string> teardown(std::find(trace.begin(), trace.end(), "root:disable"),
                                      trace.end());
    // Two passes over the tree, both parent first: the active components are disabled, then the
    // created ones destroyed. While one is being disabled, the others can therefore still be used.
    EXPECT_THAT(teardown,
                testing::ElementsAre("root:disable", "on:disable", "leaf:disable", "root:destroy",
                                     "on:destroy", "off:destroy", "leaf:destroy"));
    EXPECT_FALSE(leafRef);
    // The children go with the root; none is left behind in the scene.
    EXPECT_EQ(world().activeScene().entityCount(), 0u);
}

TEST_F(LifecycleTest, AnEntityDestroyedDuringAWalkIsNeverCalledAfterItsDestruction) {
    // The killer (added first) or the victim's own step destroys the victim, at once or at the
    // end of the frame, during each of the frame's walks.
    struct Case {
        At when;
        bool immediate;
        bool victimFirst; // the victim's components come before the killer's in the walk
    };
    // Four steps, at once or deferred, with two orders in the walk: 16 cases.
    std::vector<Case> cases;
    for (At s : {At::Start, At::Fixed, At::Update, At::EndOfFrame})
        for (bool immediate : {true, false})
            for (bool victimFirst : {true, false})
                cases.push_back({s, immediate, victimFirst});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(StepName(c.when)) + (c.immediate ? " at once" : " deferred") +
                     (c.victimFirst ? ", victim first" : ", killer first"));
        trace.clear();
        Entity& killerEntity = world().CreateEntity("Killer");
        Entity* victimEntity = nullptr;
        // The walks follow the order in which components were added, so adding the victim's first
        // puts it ahead of the killer.
        if (c.victimFirst) {
            victimEntity = &world().CreateEntity("Victim");
            AddActor(*victimEntity, "v");
        }
        // The action is filled in further down, once the victim exists in both orders.
        Actor& killer = AddActor(killerEntity, "k", c.when);
        if (!c.victimFirst) {
            victimEntity = &world().CreateEntity("Victim");
            AddActor(*victimEntity, "v");
        }
        Ref<Entity> victim(victimEntity);
        // Captures the reference by value and copies the flag. The action runs only once, so the
        // victim is still there when it is dereferenced.
        killer.act = [victim, immediate = c.immediate](Actor& a) {
            if (immediate)
                a.world().DestroyImmediate(*victim);
            else
                a.world().Destroy(*victim);
        };
        // Two frames are needed: a component starts after the fixed step of its first frame, so a
        // killer that acts in a fixed step gets its chance only in the second.
        Step(2, 0.02f); // a fixed step in each frame
        ASSERT_FALSE(victim);
        const std::vector<std::string> v = Of(trace, "v");
        const auto destroyed = std::find(v.begin(), v.end(), "destroy");
        // Stops here if no destruction was noted, since the lines below step from this position.
        ASSERT_NE(destroyed, v.end());
        EXPECT_EQ(destroyed + 1, v.end()) << "nothing after its destruction";
        // Makes sure there is an entry before the destruction, which the next line reads.
        ASSERT_NE(destroyed, v.begin());
        EXPECT_EQ(*(destroyed - 1), "disable");
        // Being destroyed from within a walk must not disable the victim a second time.
        EXPECT_EQ(std::count(v.begin(), v.end(), "disable"), 1);
        // The killer would otherwise stay in the world and add its own "k" steps to the following
        // cases.
        world().DestroyImmediate(killerEntity);
    }
}

TEST_F(LifecycleTest, AComponentThatDestroysItsOwnEntityAtOnceMayFinishItsStep) {
    // The memory stays until the end of the frame: the rest of the step may still use it.
    Entity& e = world().CreateEntity("Self");
    Ref<Entity> ref(e);
    // Writes to its own members after the destruction, including a string that may have to
    // allocate.
    AddActor(e, "self", At::Update, [](Actor& a) {
        a.world().DestroyImmediate(a.entity());
        a.poked += 1;
        a.label += "!";
    });
    AddActor(e, "sibling");
    Step();
    EXPECT_FALSE(ref);
    // The sibling had started and was due to update later in the same walk, but the destruction
    // comes first, so "update" is missing.
    EXPECT_THAT(Of(trace, "sibling"),
                testing::ElementsAre("create", "enable", "start", "disable", "destroy"));
}
