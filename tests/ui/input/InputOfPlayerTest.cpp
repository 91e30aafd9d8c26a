/*
 * Pins down the input wrapper built from the shipped actions file: the exact contents of the
 * asset, the way device events turn into action phases, and the errors raised when a lookup fails.
 * The fixture loads the assets folder and reaches the wrapper through the Input_SO asset. A test
 * installs a receiver, enables input, queues device events and runs a frame, and then compares the
 * phases the receiver noted. Receivers live on the test's stack, so each test that installs one
 * removes it or disposes of the wrapper before it ends.
 */
#include "ui/input/InputOfPlayer.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Errors.h"
#include "engine/input/InputSystem.h"
#include "tests/support/HeadlessWorld.h"
#include "ui/input/Input_SO.h"

#include <fstream>
#include <gmock/gmock.h>
#include <set>
#include <sstream>

using namespace engine;
using My::Scriptables::Input_SO;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {
const std::string kAssetFile =
    std::string(HEROGATE_ASSETS_DIR) + "/input/InputOfPlayer.inputactions";

// A file that cannot be opened yields an empty string and no error, so the caller has to check for
// that before using the text.
std::string ShippedText() {
    std::ifstream in(kAssetFile);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lowercase canonical text form: 8-4-4-4-12 hex digits.
bool IsGuid(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        // The dashes follow groups of 8, 4, 4 and 4 digits: 8, then 8 + 5 = 13, 18 and 23. With
        // the length fixed at 36, the last group has 12 digits.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        // A dash position accepts nothing but a dash, and the other positions accept a digit or a
        // to f, so uppercase hex is refused.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Everything a receiver hears, as "Action:phase".
class Receiver : public InputOfPlayer::IGameplayActions {
public:
    std::vector<std::string> heard;
    Vec2 lastRotate{0, 0};
    void OnMove(const CallbackContext& c) override { Note("Move", c); }
    void OnRotate(const CallbackContext& c) override {
        // The value is kept for the performed phase alone, so a later start or cancel cannot
        // overwrite the delta a test wants to read.
        if (c.performed()) lastRotate = c.ReadValue<Vec2>();
        Note("Rotate", c);
    }
    void OnFire(const CallbackContext& c) override { Note("Fire", c); }

private:
    void Note(const char* action, const CallbackContext& c) {
        heard.push_back(std::string(action) + ":" + InputActionPhaseName(c.phase()));
    }
};

class UiReceiver : public InputOfPlayer::IUIActions {
public:
    std::vector<std::string> heard;
// Writes one override per UI action, noting for example "Submit:Started". Because of the override
// keyword, a name that the interface lacks does not compile.
#define HG_NOTE(Name)                                                                              \
    void On##Name(const CallbackContext& c) override {                                             \
        heard.push_back(std::string(#Name ":") + InputActionPhaseName(c.phase()));                 \
    }
    HG_NOTE(Navigate)
    HG_NOTE(Submit)
    HG_NOTE(Cancel)
    HG_NOTE(Point)
    HG_NOTE(Click)
    HG_NOTE(ScrollWheel)
    HG_NOTE(MiddleClick)
    HG_NOTE(RightClick)
    HG_NOTE(TrackedDevicePosition)
    HG_NOTE(TrackedDeviceOrientation)
#undef HG_NOTE
};
} // namespace

// The shipped asset, loaded as the game loads it.
class PlayerInput : public testing_support::HeadlessTest {
protected:
    // Loading the whole folder lets the Input_SO asset find its actions by reference and build the
    // wrapper that the helpers below hand out.
    void SetUp() override {
        world().assets().LoadFolder(std::string(HEROGATE_ASSETS_DIR) + "/input");
    }
    Input_SO& so() { return world().assets().Get<Input_SO>("Input_SO"); }
    InputOfPlayer& wrapper() { return *so().inputs; }
    InputSystem& input() { return world().System<InputSystem>(); }
};

TEST_F(PlayerInput, TheShippedAssetLoadsAndEveryLookupSucceeds) {
    EXPECT_EQ(Input_SO::instance.Get(), &so());
    InputOfPlayer& w = wrapper();
    EXPECT_EQ(w.asset().name(), "InputOfPlayer");
    auto gameplay = w.Gameplay();
    auto ui = w.UI();
    EXPECT_EQ(gameplay.Get().name(), "Gameplay");
    // Compares addresses, not contents: the accessor must refer to the map inside the asset and
    // not to a copy.
    EXPECT_EQ(&static_cast<InputActionMap&>(ui), w.asset().FindActionMap("UI"));
    std::vector<std::string> names;
    // The list follows the asset's own order, the Gameplay map before the UI map, because it is
    // compared element by element with an iteration over the wrapper.
    for (InputAction* a :
         {&gameplay.Move(), &gameplay.Rotate(), &gameplay.Fire(), &ui.Navigate(), &ui.Submit(),
          &ui.Cancel(), &ui.Point(), &ui.Click(), &ui.ScrollWheel(), &ui.MiddleClick(),
          &ui.RightClick(), &ui.TrackedDevicePosition(), &ui.TrackedDeviceOrientation()})
        names.push_back(a->qualifiedName());
    std::vector<std::string> all;
    for (const InputAction& a : w)
        all.push_back(a.qualifiedName());
    EXPECT_EQ(names, all); // the accessors cover every action, in order
    EXPECT_EQ(w.KeyboardMouseScheme().name, "Keyboard&Mouse");
    EXPECT_EQ(w.GamepadScheme().name, "Gamepad");
    EXPECT_EQ(w.TouchScheme().name, "Touch");
    EXPECT_EQ(w.JoystickScheme().name, "Joystick");
    EXPECT_EQ(w.XRScheme().name, "XR");
    EXPECT_TRUE(w.Contains(gameplay.Fire()));
    EXPECT_FALSE(gameplay.enabled()); // nothing listens until someone enables input
    EXPECT_FALSE(ui.enabled());
}

TEST_F(PlayerInput, TheShippedAssetHoldsExactlyTheGamesMapsActionsAndSchemes) {
    const InputActionAsset& a = wrapper().asset();
    struct ActionRow {
        const char* name;
        InputActionType type;
        const char* expected;
    };
    // One row per action in asset order. An empty control type is a real expectation here: both
    // MiddleClick and RightClick leave it unset.
    const ActionRow rows[] = {
        {"Move", InputActionType::Value, "Vector2"},
        {"Rotate", InputActionType::Value, "Vector2"},
        {"Fire", InputActionType::Button, "Button"},
        {"Navigate", InputActionType::Value, "Vector2"},
        {"Submit", InputActionType::Button, "Button"},
        {"Cancel", InputActionType::Button, "Button"},
        {"Point", InputActionType::PassThrough, "Vector2"},
        {"Click", InputActionType::PassThrough, "Button"},
        {"ScrollWheel", InputActionType::PassThrough, "Vector2"},
        {"MiddleClick", InputActionType::PassThrough, ""},
        {"RightClick", InputActionType::PassThrough, ""},
        {"TrackedDevicePosition", InputActionType::PassThrough, "Vector3"},
        {"TrackedDeviceOrientation", InputActionType::PassThrough, "Quaternion"},
    };
    ASSERT_EQ(a.actionMaps().size(), 2u);
    EXPECT_EQ(a.actionMaps()[0]->name(), "Gameplay");
    EXPECT_EQ(a.actionMaps()[1]->name(), "UI");
    size_t i = 0;
    for (const InputAction& action : a) {
        // Stops the test before an extra action in the asset would read past the table. The check
        // after the loop catches the opposite case, an asset with too few actions.
        ASSERT_LT(i, std::size(rows));
        EXPECT_EQ(action.name(), rows[i].name);
        EXPECT_EQ(action.type(), rows[i].type) << action.name();
        EXPECT_EQ(action.expectedControlType(), rows[i].expected) << action.name();
        EXPECT_EQ(action.processors(), "") << action.name();
        EXPECT_EQ(action.interactions(), "") << action.name();
        ++i;
    }
    EXPECT_EQ(i, std::size(rows));

    // Bindings as "action|name|path|groups|kind", kind c = composite, p = part, - = plain.
    auto rowsOf = [](const InputActionMap& m) {
        std::vector<std::string> out;
        for (const InputBinding& b : m.bindings()) {
            EXPECT_EQ(b.processors, "");
            EXPECT_EQ(b.interactions, "");
            out.push_back(b.action + "|" + b.name + "|" + b.path + "|" + b.groups + "|" +
                          (b.isComposite         ? "c"
                           : b.isPartOfComposite ? "p"
                                                 : "-"));
        }
        return out;
    };
    // The leading semicolon belongs to the stored text and is compared as it stands. The same
    // character separates groups, as in "Touch;Keyboard&Mouse".
    const std::string km = ";Keyboard&Mouse";
    EXPECT_THAT(
        rowsOf(*a.actionMaps()[0]),
        ElementsAre(
            "Move||<Gamepad>/leftStick|;Gamepad|-", "Move|WASD|Dpad||c",
            "Move|up|<Keyboard>/w|" + km + "|p", "Move|up|<Keyboard>/upArrow|" + km + "|p",
            "Move|down|<Keyboard>/s|" + km + "|p", "Move|down|<Keyboard>/downArrow|" + km + "|p",
            "Move|left|<Keyboard>/a|" + km + "|p", "Move|left|<Keyboard>/leftArrow|" + km + "|p",
            "Move|right|<Keyboard>/d|" + km + "|p", "Move|right|<Keyboard>/rightArrow|" + km + "|p",
            "Move||<XRController>/{Primary2DAxis}|XR|-", "Move||<Joystick>/stick|Joystick|-",
            "Rotate||<Pointer>/delta|Touch;Keyboard&Mouse|-",
            "Fire||<Gamepad>/rightTrigger|Gamepad|-"));
    // The UI rows are built in the file's order, since the final comparison is positional: a
    // composite comes first and its parts follow it.
    std::vector<std::string> ui = {"Navigate|Gamepad|2DVector||c"};
    for (const char* part : {"up", "down", "left", "right"})
        for (const char* stick : {"leftStick", "rightStick"})
            ui.push_back(std::string("Navigate|") + part + "|<Gamepad>/" + stick + "/" + part +
                         "|;Gamepad|p");
    ui.push_back("Navigate||<Gamepad>/dpad|;Gamepad|-");
    ui.push_back("Navigate|Joystick|2DVector||c");
    for (const char* part : {"up", "down", "left", "right"})
        ui.push_back(std::string("Navigate|") + part + "|<Joystick>/stick/" + part + "|Joystick|p");
    ui.push_back("Navigate|Keyboard|2DVector||c");
    // Letter and arrow keys alternate within a direction, so pairs are listed here instead of two
    // nested loops.
    const std::pair<const char*, const char*> keys[] = {
        {"up", "w"},   {"up", "upArrow"},     {"down", "s"},  {"down", "downArrow"},
        {"left", "a"}, {"left", "leftArrow"}, {"right", "d"}, {"right", "rightArrow"}};
    for (auto [part, key] : keys)
        ui.push_back(std::string("Navigate|") + part + "|<Keyboard>/" + key + "|Keyboard&Mouse|p");
    for (const char* row :
         {"Submit||*/{Submit}||-", "Cancel||*/{Cancel}||-",
          "Point||<Mouse>/position|Keyboard&Mouse|-", "Point||<Pen>/position|Keyboard&Mouse|-",
          "Point||<Touchscreen>/touch*/position|Touch|-",
          "Click||<Mouse>/leftButton|;Keyboard&Mouse|-", "Click||<Pen>/tip|;Keyboard&Mouse|-",
          "Click||<Touchscreen>/touch*/press|Touch|-", "Click||<XRController>/trigger|XR|-",
          "ScrollWheel||<Mouse>/scroll|;Keyboard&Mouse|-",
          "MiddleClick||<Mouse>/middleButton|;Keyboard&Mouse|-",
          "RightClick||<Mouse>/rightButton|;Keyboard&Mouse|-",
          "TrackedDevicePosition||<XRController>/devicePosition|XR|-",
          "TrackedDeviceOrientation||<XRController>/deviceRotation|XR|-"})
        ui.push_back(row);
    EXPECT_EQ(rowsOf(*a.actionMaps()[1]), ui);

    std::vector<std::string> schemes;
    for (const InputControlScheme& s : a.controlSchemes()) {
        std::string row = s.name + "|" + s.bindingGroup;
        // Device paths are appended after the name and group, so the expected row also fixes the
        // order of the devices.
        for (const auto& d : s.devices) {
            row += "|" + d.devicePath;
            EXPECT_FALSE(d.isOptional);
            EXPECT_FALSE(d.isOR);
        }
        schemes.push_back(row);
    }
    EXPECT_THAT(schemes, ElementsAre("Keyboard&Mouse|Keyboard&Mouse|<Keyboard>|<Mouse>",
                                     "Gamepad|Gamepad|<Gamepad>", "Touch|Touch|<Touchscreen>",
                                     "Joystick|Joystick|<Joystick>", "XR|XR|<XRController>"));

    // Identifiers: unique lowercase canonical GUIDs on every map, action and binding.
    std::set<std::string> ids;
    // Counts every identifier seen, while the set keeps distinct ones. The two differ as soon as
    // an identifier repeats, even between the two maps.
    size_t count = 0;
    for (const auto& m : a.actionMaps()) {
        std::vector<std::string> mapIds{m->id()};
        for (const auto& action : m->actions())
            mapIds.push_back(action->id());
        for (const auto& b : m->bindings())
            mapIds.push_back(b.id);
        for (const auto& id : mapIds) {
            EXPECT_TRUE(IsGuid(id)) << id;
            ids.insert(id);
            ++count;
        }
    }
    EXPECT_EQ(ids.size(), count);
}

TEST_F(PlayerInput, ADragOnThePointerPerformsRotateWithTheDelta) {
    Receiver r;
    wrapper().Gameplay().SetCallbacks(&r);
    so().Enable();
    input().QueueTouch(0, TouchPhase::Began, {540, 900});
    // Both touch events are handled in one frame, and the delta is the difference of their
    // positions: (560 - 540, 890 - 900) = (20, -10).
    input().QueueTouch(0, TouchPhase::Moved, {560, 890});
    Step();
    EXPECT_THAT(r.heard, ElementsAre("Rotate:Started", "Rotate:Performed"));
    EXPECT_EQ(r.lastRotate, Vec2(20, -10));
    // The first move gives the mouse a known position; the delta checked is that of the second,
    // (95 - 100, 130 - 100) = (-5, 30).
    input().QueuePointerMove({100, 100});
    Step();
    input().QueuePointerMove({95, 130});
    Step();
    EXPECT_EQ(r.lastRotate, Vec2(-5, 30)); // the mouse turns it too
    // The receiver is about to go out of scope while the wrapper lives on in the fixture's world,
    // so its subscriptions have to go first.
    wrapper().Gameplay().SetCallbacks(nullptr);
}

TEST_F(PlayerInput, AGamepadTriggerStartsAndPerformsFireAndItsReleaseCancelsIt) {
    Receiver r;
    wrapper().Gameplay().SetCallbacks(&r);
    so().Enable();
    input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
    Step();
    EXPECT_THAT(r.heard, ElementsAre("Fire:Started", "Fire:Performed"));
    // Holding the trigger for five more frames must add no entries: the phases come from changes,
    // not from the held state.
    Step(5);
    input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
    Step();
    EXPECT_THAT(r.heard, ElementsAre("Fire:Started", "Fire:Performed", "Fire:Cancelled"));
    wrapper().Gameplay().SetCallbacks(nullptr);
}

TEST_F(PlayerInput, ATapOnTheArenaFiresThroughAnOnScreenTrigger) {
    Receiver r;
    wrapper().Gameplay().SetCallbacks(&r);
    so().Enable();
    headless.Spawn("Arena", R"({ "name": "Arena", "components": [
        { "type": "OnScreenControl", "controlPath": "<Gamepad>/rightTrigger" } ] })");
    input().QueueTouch(0, TouchPhase::Began, {300, 700});
    Step();
    // The touch ends where it began, so there is no delta and Rotate stays silent; what is heard
    // comes from the on-screen trigger alone.
    input().QueueTouch(0, TouchPhase::Ended, {300, 700});
    Step();
    EXPECT_THAT(r.heard, ElementsAre("Fire:Started", "Fire:Performed", "Fire:Cancelled"));
    wrapper().Gameplay().SetCallbacks(nullptr);
}

TEST_F(PlayerInput, SetCallbacksMovesOneSubscriptionPerCallback) {
    auto gameplay = wrapper().Gameplay();
    // Returns nine numbers, the subscriber counts of started, performed and cancelled for each of
    // the three gameplay actions.
    auto counts = [&] {
        std::vector<size_t> n;
        for (InputAction* a : {&gameplay.Move(), &gameplay.Rotate(), &gameplay.Fire()})
            for (auto* e : {&a->started, &a->performed, &a->cancelled})
                n.push_back(e->Count());
        return n;
    };
    const std::vector<size_t> none(9, 0), one(9, 1);
    Receiver first, second;
    gameplay.SetCallbacks(&first);
    EXPECT_EQ(counts(), one);
    gameplay.SetCallbacks(&first); // the same receiver twice
    EXPECT_EQ(counts(), one);
    // Installing a receiver has to remove the previous one first. If it did not, the counts would
    // be 2 and the first receiver would still hear the stick below.
    gameplay.SetCallbacks(&second);
    EXPECT_EQ(counts(), one);

    so().Enable();
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 1));
    Step();
    EXPECT_THAT(first.heard, IsEmpty());
    EXPECT_THAT(second.heard, ElementsAre("Move:Started", "Move:Performed"));

    gameplay.SetCallbacks(nullptr);
    EXPECT_EQ(counts(), none);
    // Letting go of the stick would cancel Move, so the unchanged list shows that the removed
    // receiver is no longer called.
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 0));
    Step();
    EXPECT_THAT(second.heard, ElementsAre("Move:Started", "Move:Performed"));

    // Another listener on the same action is left alone.
    int other = 0;
    // A subscription made outside SetCallbacks. Installing and removing a receiver must take away
    // just its own entries, which leaves a count of 1.
    gameplay.Fire().cancelled.Add([&](const CallbackContext&) { ++other; });
    gameplay.SetCallbacks(&first);
    gameplay.SetCallbacks(nullptr);
    EXPECT_EQ(gameplay.Fire().cancelled.Count(), 1u);
}

TEST_F(PlayerInput, TheUiMapHasItsOwnReceiver) {
    UiReceiver r;
    auto ui = wrapper().UI();
    ui.SetCallbacks(&r);
    so().Enable();
    // Press and release fall into the same frame, and Submit must still go through all three
    // phases.
    input().QueueKey("enter", true);
    input().QueueKey("enter", false);
    input().QueuePointerDown({10, 10}, PointerKind::Mouse, MouseButton::Right);
    Step();
    // Submit is a button action and has a start and a cancel, whereas the pass-through actions
    // Point and RightClick report just Performed. The mouse press also carries a position, which
    // is why Point is heard.
    EXPECT_THAT(r.heard, ElementsAre("Submit:Started", "Submit:Performed", "Submit:Cancelled",
                                     "Point:Performed", "RightClick:Performed"));
    ui.SetCallbacks(nullptr);
}

TEST_F(PlayerInput, SchemeLookupsAreCachedByIndex) {
    InputOfPlayer& w = wrapper();
    // These two lookups store indexes 0 and 4. Touch is deliberately not looked up until a scheme
    // has been removed.
    EXPECT_EQ(w.KeyboardMouseScheme().name, "Keyboard&Mouse");
    EXPECT_EQ(w.XRScheme().name, "XR");
    w.asset().RemoveControlScheme("Keyboard&Mouse");
    // Index 0 was kept: it now holds the next scheme; a first lookup finds the new place.
    EXPECT_EQ(w.KeyboardMouseScheme().name, "Gamepad");
    EXPECT_EQ(w.TouchScheme().name, "Touch");
    // The address shows that the scheme is a reference into the asset's list, now at index 1, one
    // place lower than before.
    EXPECT_EQ(&w.TouchScheme(), &w.asset().controlSchemes()[1]);
    // Index 4 is past the end now: an error, not a stray read.
    EXPECT_THROW(w.XRScheme(), IndexOutOfRangeError);
}

TEST_F(PlayerInput, TheWrapperForwardsTheCollectionAndDisposes) {
    InputOfPlayer& w = wrapper();
    Receiver r;
    w.Gameplay().SetCallbacks(&r);
    w.Enable();
    EXPECT_TRUE(w.Gameplay().enabled());
    EXPECT_TRUE(w.UI().enabled());
    // The mask limits matching to bindings in the Gamepad group, so the pointer move queued next
    // cannot reach Rotate while the trigger still reaches Fire.
    w.SetBindingMask("Gamepad");
    EXPECT_EQ(w.bindingMask(), std::optional<std::string>("Gamepad"));
    input().QueuePointerMove({50, 50});
    input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
    Step();
    EXPECT_THAT(r.heard,
                ElementsAre("Fire:Started", "Fire:Performed")); // Rotate is not in that group
    // An empty optional lifts the mask, so the device list set next is tested on its own.
    w.SetBindingMask(std::nullopt);
    w.SetDevices(std::vector<InputDevice*>{input().FindDevice("Mouse")});
    EXPECT_EQ(w.devices()->front()->name(), "Mouse");
    EXPECT_EQ(w.controlSchemes().size(), 5u);

    w.Disable();
    EXPECT_FALSE(w.Gameplay().enabled());
    w.Dispose();
    // After disposal, access through the wrapper raises an error instead of reaching a destroyed
    // asset, and that includes a map view obtained from it.
    EXPECT_THROW(w.asset(), NullReferenceError);
    EXPECT_THROW(w.Gameplay().Fire(), NullReferenceError);
    EXPECT_THROW(w.Enable(), NullReferenceError);
    input().QueueValue("<Gamepad>/rightTrigger", 0.0f);
    Step();
    // Still the two entries from the trigger pull: neither the mask and device changes, the
    // disabling and disposal, nor the release queued afterwards reached the receiver.
    EXPECT_EQ(r.heard.size(), 2u);
}

TEST(InputOfPlayerBuild, AMissingMapOrActionNamesTheFileAndWhatIsMissing) {
    testing_support::HeadlessWorld headless;
    const std::string text = ShippedText();
    ASSERT_FALSE(text.empty()) << kAssetFile;
    struct Case {
        std::string json;
        std::string path;
        std::string problem;
    };
    // Renames every mention (the action and the bindings that name it).
    auto without = [&](const std::string& what, const std::string& instead) {
        std::string s = text;
        EXPECT_NE(s.find(what), std::string::npos) << what;
        for (size_t at = s.find(what); at != std::string::npos;
             at = s.find(what, at + instead.size()))
            s.replace(at, what.size(), instead);
        return s;
    };
    // The path points at the list that was searched: "/maps" for a missing map, and the index of
    // the map for a missing action, 0 for Gameplay and 1 for UI. Text cut in half fails while
    // parsing, so there is no path to report.
    const Case cases[] = {
        {without("\"name\": \"UI\"", "\"name\": \"Menus\""), "/maps", "no action map named \"UI\""},
        {without("\"Fire\"", "\"Shoot\""), "/maps/0/actions",
         "no action named \"Fire\" in map \"Gameplay\""},
        {without("\"TrackedDeviceOrientation\"", "\"Orientation\""), "/maps/1/actions",
         "no action named \"TrackedDeviceOrientation\" in map \"UI\""},
        {text.substr(0, text.size() / 2), "", "invalid JSON"},
    };
    for (const Case& c : cases) {
        try {
            InputOfPlayer w(c.json, "Broken.inputactions");
            // Reached when the constructor accepts the broken text; without it such a case would
            // pass silently.
            ADD_FAILURE() << "built without " << c.problem;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "Broken.inputactions");
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_THAT(e.problem(), HasSubstr(c.problem));
        }
    }
}
