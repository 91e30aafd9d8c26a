/*
 * Pins down what loading an input action asset from JSON yields, and how bad input is told apart.
 * A fault in the document throws a LoadError carrying the file, the JSON path and the problem,
 * while a binding or setting that cannot be used here becomes a warning and the rest still loads.
 * The small string helpers build minimal documents around one fragment, and two parameterised
 * fixtures run tables of such documents, one per outcome. Other tests go on to load files from a
 * folder through the asset database, or feed queued input through update steps to see that what
 * was loaded also acts.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/core/AssetDatabase.h"
#include "tests/engine/input/InputTestSupport.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using namespace engine;
using input_test::InputTest;
using input_test::Recorder;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {
// Shared by the tests that need a whole document, so changing a name, id or order here changes
// their expectations. The raw string is delimited with js because texts such as
// "scaleVector2(x=2,y=2)" contain a closing parenthesis followed by a quote, which would end a
// plain raw string. The leading semicolon in ";Gamepad" is deliberate input for the empty group
// check, and actions are named both bare ("Steer") and with their map ("Play/Jump").
const char* const kFull = R"js({
  "name": "Pad",
  "maps": [
    { "name": "Play", "id": "map-1",
      "actions": [
        { "name": "Steer", "type": "Value", "id": "a-1", "expectedControlType": "Vector2",
          "processors": "scaleVector2(x=2,y=2)", "interactions": "" },
        { "name": "Jump", "type": "Button", "id": "a-2", "expectedControlType": "Button",
          "processors": "", "interactions": "press(behavior=1),hold(duration=0.4)" },
        { "name": "Look", "type": "PassThrough", "id": "a-3", "expectedControlType": "" } ],
      "bindings": [
        { "name": "", "id": "b-1", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "",
          "groups": ";Gamepad", "action": "Steer", "isComposite": false, "isPartOfComposite": false },
        { "name": "Keys", "id": "b-2", "path": "2DVector(mode=2)", "interactions": "", "processors": "",
          "groups": "", "action": "Steer", "isComposite": true, "isPartOfComposite": false },
        { "name": "up", "id": "b-3", "path": "<Keyboard>/w", "interactions": "", "processors": "",
          "groups": "Keyboard&Mouse", "action": "Steer", "isComposite": false, "isPartOfComposite": true },
        { "name": "", "id": "b-4", "path": "<Gamepad>/buttonSouth", "interactions": "tap", "processors": "",
          "groups": "Gamepad;Touch", "action": "Play/Jump", "isComposite": false, "isPartOfComposite": false } ] },
    { "name": "Menu", "id": "map-2", "actions": [ { "name": "Back", "type": "Button", "id": "a-4" } ],
      "bindings": [] } ],
  "controlSchemes": [
    { "name": "Gamepad", "bindingGroup": "Gamepad",
      "devices": [ { "devicePath": "<Gamepad>", "isOptional": false, "isOR": false },
                   { "devicePath": "<Keyboard>", "isOptional": true, "isOR": true } ] },
    { "name": "Touch", "bindingGroup": "Touch", "devices": [ { "devicePath": "<Touchscreen>" } ] } ] })js";
} // namespace

// Walks the loaded asset level by level. Sizes are checked with ASSERT before elements are
// indexed, so a short list ends the test instead of reading past its end.
TEST(InputActionAssetJson, KeepsEverythingOfTheStandardForm) {
    auto asset = InputActionAsset::FromJson(kFull, "pad.inputactions");
    EXPECT_EQ(asset->name(), "Pad");
    EXPECT_EQ(asset->file(), "pad.inputactions");
    // The source text comes back character for character, line breaks and spacing included, not
    // written out again from the parsed maps.
    EXPECT_EQ(asset->json(), kFull);
    ASSERT_EQ(asset->actionMaps().size(), 2u);
    const InputActionMap& play = *asset->actionMaps()[0];
    EXPECT_EQ(play.name(), "Play");
    EXPECT_EQ(play.id(), "map-1");
    ASSERT_EQ(play.actions().size(), 3u);

    const InputAction& steer = *play.actions()[0];
    EXPECT_EQ(steer.type(), InputActionType::Value);
    EXPECT_EQ(steer.id(), "a-1");
    EXPECT_EQ(steer.expectedControlType(), "Vector2");
    EXPECT_EQ(steer.processors(), "scaleVector2(x=2,y=2)");
    // The text and its parsed form are both kept. The comma inside the parentheses separates
    // arguments, so x=2,y=2 still makes one processor.
    ASSERT_EQ(steer.parsedProcessors().size(), 1u);
    EXPECT_EQ(steer.parsedProcessors()[0].name, "scaleVector2");
    const InputAction& jump = *play.actions()[1];
    EXPECT_EQ(jump.type(), InputActionType::Button);
    EXPECT_EQ(jump.interactions(), "press(behavior=1),hold(duration=0.4)");
    // Here the comma stands between two calls and does separate them: press(behavior=1) is entry 0
    // and hold(duration=0.4) is entry 1.
    ASSERT_EQ(jump.parsedInteractions().size(), 2u);
    EXPECT_EQ(jump.parsedInteractions()[1].name, "hold");
    EXPECT_EQ(play.actions()[2]->type(), InputActionType::PassThrough);
    // The qualified name is the map's name, a slash and the action's name, the same form that
    // FindAction accepts.
    EXPECT_EQ(steer.qualifiedName(), "Play/Steer");

    ASSERT_EQ(play.bindings().size(), 4u);
    const InputBinding& keys = play.bindings()[1];
    EXPECT_EQ(keys.name, "Keys");
    EXPECT_EQ(keys.path, "2DVector(mode=2)");
    EXPECT_TRUE(keys.isComposite);
    EXPECT_FALSE(keys.isPartOfComposite);
    const InputBinding& up = play.bindings()[2];
    EXPECT_TRUE(up.isPartOfComposite);
    EXPECT_EQ(up.groups, "Keyboard&Mouse");
    const InputBinding& south = play.bindings()[3];
    EXPECT_EQ(south.id, "b-4");
    // The action reference stays as written, map prefix included; it is not shortened to "Jump".
    EXPECT_EQ(south.action, "Play/Jump");
    EXPECT_EQ(south.interactions, "tap");
    // The groups text "Gamepad;Touch" is split at the semicolon and each entry is compared whole
    // and without regard to case, so "gamepad" matches as well.
    EXPECT_TRUE(south.InGroup("Touch"));
    EXPECT_TRUE(south.InGroup("gamepad"));
    EXPECT_FALSE(south.InGroup("Keyboard&Mouse"));
    EXPECT_FALSE(play.bindings()[0].InGroup("")); // an empty entry names no group

    ASSERT_EQ(asset->controlSchemes().size(), 2u);
    const InputControlScheme& pad = asset->controlSchemes()[0];
    EXPECT_EQ(pad.bindingGroup, "Gamepad");
    // Each requirement is compared as a whole and in file order, so a swapped device or a lost
    // flag fails here.
    EXPECT_THAT(pad.devices,
                ElementsAre(InputControlScheme::DeviceRequirement{"<Gamepad>", false, false},
                            InputControlScheme::DeviceRequirement{"<Keyboard>", true, true}));
    // The result is the position in file order, found without regard to case: "touch" gives 1
    // because Gamepad is 0. A name that matches nothing gives -1.
    EXPECT_EQ(asset->FindControlSchemeIndex("touch"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("XR"), -1);
}

// One argument serves for names and ids alike. Finding "Menu" through "menu" shows that case is
// ignored for map names.
TEST(InputActionAssetJson, LooksUpMapsAndActionsByNameOrId) {
    auto asset = InputActionAsset::FromJson(kFull, "pad.inputactions");
    EXPECT_EQ(asset->FindActionMap("menu"), asset->actionMaps()[1].get());
    EXPECT_EQ(asset->FindActionMap("map-2"), asset->actionMaps()[1].get());
    // A name without a slash is looked for across the maps, whereas "Menu/Back" picks the map
    // first.
    EXPECT_EQ(asset->FindAction("Jump")->id(), "a-2");
    EXPECT_EQ(asset->FindAction("Menu/Back")->id(), "a-4");
    EXPECT_EQ(asset->actionMaps()[0]->FindAction("a-3")->name(), "Look");
    EXPECT_EQ(asset->FindActionMap("Nope"), nullptr);
    // Back exists, but in Menu. A qualified name is looked up in the named map and does not fall
    // back to the others.
    EXPECT_EQ(asset->FindAction("Play/Back"), nullptr);

    // Iterating the asset itself yields the actions of all maps in one run, map by map in file
    // order, so Menu/Back follows the three of Play.
    std::vector<std::string> names;
    for (const InputAction& a : *asset)
        names.push_back(a.qualifiedName());
    EXPECT_THAT(names, ElementsAre("Play/Steer", "Play/Jump", "Play/Look", "Menu/Back"));
    EXPECT_TRUE(asset->Contains(*asset->FindAction("Back")));
    // Loaded from the same text, this asset has equal names and ids throughout. Contains must
    // therefore go by the identity of the action object, not by what it is called.
    auto other = InputActionAsset::FromJson(kFull, "other.inputactions");
    EXPECT_FALSE(asset->Contains(*other->FindAction("Back")));
}

// Passing true as the second argument turns the nullptr of a failed lookup into a LoadError that
// still knows the file the asset came from.
TEST(InputActionAssetJson, AMissingMapOrActionNamesTheFileAndWhatIsMissing) {
    auto asset = InputActionAsset::FromJson(kFull, "pad.inputactions");
    // One failing lookup with the exact path and problem it must report. The path is that of the
    // list that was searched: Menu is the second map, so a miss in it gives /maps/1/actions.
    struct Case {
        std::function<void()> lookup;
        const char* path;
        const char* problem;
    };
    // The lambdas hold the asset by reference and run in the loop below, while it is still alive.
    // The last entry names no map, so its error points at /maps as a whole.
    const Case cases[] = {
        {[&] { asset->FindActionMap("Gameplay", true); }, "/maps",
         "no action map named \"Gameplay\""},
        {[&] { asset->actionMaps()[1]->FindAction("Fire", true); }, "/maps/1/actions",
         "no action named \"Fire\" in map \"Menu\""},
        {[&] { asset->FindAction("Play/Fire", true); }, "/maps/0/actions",
         "no action named \"Fire\" in map \"Play\""},
        {[&] { asset->FindAction("Nowhere/Fire", true); }, "/maps",
         "no action map named \"Nowhere\""},
        {[&] { asset->FindAction("Fire", true); }, "/maps", "no action named \"Fire\" in any map"},
    };
    for (const Case& c : cases) {
        try {
            c.lookup();
            // Reached when the lookup returns instead of throwing. Without it such a case would
            // pass unnoticed; since it does not end the test, the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.problem;
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file(), "pad.inputactions");
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_EQ(e.problem(), c.problem);
        }
    }
}

namespace {
// A document that must not load, with the exact JSON path of the error. An empty path stands for
// the document as a whole.
struct BrokenCase {
    std::string json;
    std::string path;
    std::string problem; // a part of it
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of BrokenCase.
// It keeps failure output to the path and problem instead of a dump of the object.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.path << ": " << c.problem;
}

// Puts further members into a single map "M", which is /maps/0 in the expected paths.
// Map("\"actions\": []") gives { "maps": [ { "name": "M", "actions": [] } ] }. The body must not
// be empty, because the comma after the name would then make the JSON invalid.
std::string Map(const std::string& body) {
    return R"({ "maps": [ { "name": "M", )" + body + " } ] }";
}
// Builds on Map with one Value action "A", so a binding in the fragment needs "action": "A" to
// resolve. The first binding passed in is /maps/0/bindings/0, the next /maps/0/bindings/1.
std::string Bindings(const std::string& bindings) {
    return Map(R"("actions": [ { "name": "A", "type": "Value" } ], "bindings": [ )" + bindings +
               " ]");
}
} // namespace

class BrokenInputActions : public testing::TestWithParam<BrokenCase> {};

// The path must match exactly, while the problem need only contain the expected part, which leaves
// the rest of the wording free to change.
TEST_P(BrokenInputActions, NameTheFileThePathAndTheProblem) {
    const BrokenCase& c = GetParam();
    try {
        InputActionAsset::FromJson(c.json, "broken.inputactions");
        ADD_FAILURE() << "loaded: " << c.json;
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "broken.inputactions");
        EXPECT_EQ(e.jsonPath(), c.path) << e.what();
        EXPECT_THAT(e.problem(), HasSubstr(c.problem));
        // The full message has to name the file as well, for callers that print what() and nothing
        // else.
        EXPECT_THAT(e.what(), HasSubstr("broken.inputactions"));
    }
}

// Where an error points depends on its kind. A missing key is reported at the object that lacks
// it, as /maps/0 for a map without a name, and a value of the wrong type at the key, as
// /maps/0/actions/0/name. A malformed control path or a bad composite argument is reported at the
// binding. For duplicates it is the second entry that is named, and "M" and "m" count as the same
// map name. The number 7e702 is well-formed JSON but too large for a double, so the parser itself
// rejects it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenInputActions,
    testing::Values(
        BrokenCase{"{ \"maps\": [ ", "", "invalid JSON"},
        BrokenCase{R"({ "maps": [ { "name": 7e702 } ] })", "",
                   "invalid JSON: number overflow parsing '7e702'"},
        BrokenCase{"[]", "", "expected an object, got an array"},
        BrokenCase{"{}", "", "missing \"maps\""},
        BrokenCase{R"({ "maps": {} })", "/maps", "expected an array"},
        BrokenCase{R"({ "maps": [ { "id": "x" } ] })", "/maps/0", "missing \"name\""},
        BrokenCase{R"({ "maps": [ 3 ] })", "/maps/0", "expected an object"},
        BrokenCase{R"({ "maps": [ { "name": "M" }, { "name": "m" } ] })", "/maps/1/name",
                   "a second action map named \"m\""},
        BrokenCase{Map(R"("actions": [ { "name": "A", "type": "Toggle" } ])"),
                   "/maps/0/actions/0/type", "unknown action type \"Toggle\""},
        BrokenCase{Map(R"("actions": [ { "name": 5 } ])"), "/maps/0/actions/0/name",
                   "expected a string, got a whole number"},
        BrokenCase{Map(R"("actions": [ { "name": "A" }, { "name": "a" } ])"),
                   "/maps/0/actions/1/name", "a second action named \"a\""},
        BrokenCase{Map(R"js("actions": [ { "name": "A", "processors": "scale(factor=x)" } ])js"),
                   "/maps/0/actions/0/processors", "not a number"},
        BrokenCase{Map(R"("actions": [ { "name": "A", "interactions": "hold(" } ])"),
                   "/maps/0/actions/0/interactions", "unbalanced"},
        BrokenCase{Map(R"("actions": "A")"), "/maps/0/actions", "expected an array"},
        BrokenCase{Bindings(R"({ "action": "A" })"), "/maps/0/bindings/0", "missing \"path\""},
        BrokenCase{Bindings(R"({ "path": "<Gamepad", "action": "A" })"), "/maps/0/bindings/0",
                   "malformed control path"},
        BrokenCase{Bindings(R"({ "path": "<Gamepad>/x", "action": "A", "isComposite": "yes" })"),
                   "/maps/0/bindings/0/isComposite", "expected true or false"},
        BrokenCase{
            Bindings(R"js({ "path": "2DVector(mode=7)", "action": "A", "isComposite": true })js"),
            "/maps/0/bindings/0", "mode"},
        BrokenCase{
            Bindings(R"({ "name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true })"),
            "/maps/0/bindings/0", "does not follow a composite"},
        BrokenCase{Bindings(R"({ "path": "", "action": "A", "isComposite": true })"),
                   "/maps/0/bindings/0/path", "a composite needs its kind"},
        BrokenCase{
            Bindings(
                R"js({ "path": "1DAxis(whichSideWins=3)", "action": "A", "isComposite": true })js"),
            "/maps/0/bindings/0", "whichSideWins must be 0, 1 or 2"},
        BrokenCase{
            Bindings(
                R"js({ "path": "OneModifier(modifiersOrder=5)", "action": "A", "isComposite": true })js"),
            "/maps/0/bindings/0", "modifiersOrder must be 0, 1 or 2"},
        BrokenCase{
            Map(R"js("actions": [ { "name": "A", "interactions": "hold(duration=long)" } ])js"),
            "/maps/0/actions/0/interactions", "not a number"},
        BrokenCase{
            Map(R"js("actions": [ { "name": "A", "interactions": "press(behavior=3)" } ])js"),
            "/maps/0/actions/0/interactions", "press behavior must be 0, 1 or 2"},
        BrokenCase{
            Bindings(
                R"js({ "path": "<Keyboard>/a", "action": "A", "interactions": "multiTap(tapCount=0)" })js"),
            "/maps/0/bindings/0/interactions", "tapCount must be a whole number"},
        BrokenCase{
            Bindings(
                R"js({ "path": "<Gamepad>/leftStick", "action": "A", "processors": "stickDeadzone(min=low)" })js"),
            "/maps/0/bindings/0/processors", "not a number"},
        BrokenCase{R"({ "maps": [], "controlSchemes": [ { "bindingGroup": "G" } ] })",
                   "/controlSchemes/0", "missing \"name\""},
        BrokenCase{
            R"({ "maps": [], "controlSchemes": [ { "name": "G", "devices": [ { "isOR": true } ] } ] })",
            "/controlSchemes/0/devices/0", "missing \"devicePath\""},
        BrokenCase{R"({ "maps": [], "controlSchemes": [ { "name": "G" }, { "name": "G" } ] })",
                   "/controlSchemes/1/name", "a second control scheme"}));

// ---- what is left out, with a warning ------------------------------------------------------

namespace {
// A document that loads with exactly one warning. The kept list holds paths rather than names,
// since many bindings have no name.
struct SkipCase {
    // Becomes part of the test's name through the generator that ends the table, so it must be
    // unique there and consist of letters, digits or underscores.
    const char* name;
    std::string json;
    std::string path;              // of the warning
    std::string problem;           // a part of it
    std::vector<std::string> kept; // the paths of the bindings that stay, in order
};
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes one part of a composite, bound to action A. Parts attach to the composite that precedes
// them, so the calls must come right after it in the list. The arguments are pasted in without
// escaping and must not contain quotes or backslashes.
std::string Part(const char* name, const char* path) {
    return std::string(R"({ "name": ")") + name + R"(", "path": ")" + path +
           R"(", "action": "A", "isPartOfComposite": true })";
}
} // namespace

class SkippedBindings : public testing::TestWithParam<SkipCase> {};

TEST_P(SkippedBindings, LeaveOutJustThatAndWarnNamingTheFileAndThePath) {
    const SkipCase& c = GetParam();
    // Set up before the load so that it is already capturing when the warnings are logged.
    LogCapture log;
    auto asset = InputActionAsset::FromJson(c.json, "brought.inputactions");
    // The count matters as much as the content: a composite left out with two parts gives one
    // warning, not three. The assertion also guards the access to the first element below.
    ASSERT_EQ(asset->warnings().size(), 1u) << c.name;
    const LoadError& w = asset->warnings()[0];
    EXPECT_EQ(w.file(), "brought.inputactions");
    EXPECT_EQ(w.jsonPath(), c.path);
    EXPECT_THAT(w.problem(), HasSubstr(c.problem));
    // Each warning goes both to the asset and to the log with the same text. Comparing the whole
    // list also rules out a further warning that was logged but not stored.
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{w.what()});
    std::vector<std::string> kept;
    for (const InputBinding& b : asset->actionMaps()[0]->bindings())
        kept.push_back(b.path);
    // An exact comparison, so it catches a neighbour dropped by mistake as well as a binding that
    // should have gone.
    EXPECT_EQ(kept, c.kept);
}

// The first four cases lose bindings, the last four keep them all. Paths in warnings count
// positions in the JSON, not among the bindings kept: in APartTheCompositeHasNot "forward" is
// reported as bindings/2, although two bindings remain. That case also shows part names matched
// without regard to case, as "UP" stays. When a composite goes, its parts go with it, because they
// would otherwise follow no composite or attach to the wrong one.
INSTANTIATE_TEST_SUITE_P(
    Files, SkippedBindings,
    testing::Values(
        SkipCase{
            "AProjectsOwnComposite",
            Bindings(R"js({ "name": "Swipe", "path": "SwipeGesture(minLength=40)", "action": "A",
                                 "isComposite": true },)js" +
                     Part("start", "<Touchscreen>/primaryTouch/press") + "," +
                     Part("end", "<Touchscreen>/primaryTouch/position") +
                     R"(, { "path": "<Gamepad>/leftStick", "action": "A" })"),
            "/maps/0/bindings/0/path",
            "composite \"SwipeGesture\" is not known here (known: 1DAxis, 2DVector, Dpad, "
            "3DVector",
            {"<Gamepad>/leftStick"}},
        SkipCase{"APartTheCompositeHasNot",
                 Bindings(R"({ "path": "2DVector", "action": "A", "isComposite": true },)" +
                          Part("UP", "<Keyboard>/w") + "," + Part("forward", "<Keyboard>/e")),
                 "/maps/0/bindings/2/name",
                 "composite \"2DVector\" has no part \"forward\" (its parts: up, down, left, "
                 "right); the part is skipped",
                 {"2DVector", "<Keyboard>/w"}},
        SkipCase{"ABindingOfAnActionThatIsGone",
                 Bindings(R"({ "path": "<Gamepad>/buttonSouth", "action": "Jump" },
                             { "path": "<Gamepad>/buttonEast", "action": "A" })"),
                 "/maps/0/bindings/0/action",
                 "no action named \"Jump\" in map \"M\"; the binding is skipped",
                 {"<Gamepad>/buttonEast"}},
        SkipCase{"ACompositeOfAnActionThatIsGone",
                 Bindings(R"({ "path": "1DAxis", "action": "Zoom", "isComposite": true },)" +
                          Part("negative", "<Keyboard>/q") + "," +
                          Part("positive", "<Keyboard>/e") +
                          R"(, { "path": "<Mouse>/scroll", "action": "A" })"),
                 "/maps/0/bindings/0/action",
                 "no action named \"Zoom\" in map \"M\"; the composite is skipped with its parts",
                 {"<Mouse>/scroll"}},
        // Kept, but what cannot be applied is said.
        SkipCase{
            "AnInteractionNotKnownHere",
            Bindings(
                R"js({ "path": "<Keyboard>/space", "action": "A", "interactions": "charge(level=2)" })js"),
            "/maps/0/bindings/0/interactions",
            "interaction \"charge\" is not known here (known: press, hold, tap, slowTap, "
            "multiTap); it is not applied",
            {"<Keyboard>/space"}},
        SkipCase{
            "AProcessorNotKnownHere",
            Bindings(
                R"js({ "path": "<Mouse>/delta", "action": "A", "processors": "compensateRotation" })js"),
            "/maps/0/bindings/0/processors",
            "processor \"compensateRotation\" is not known here; values pass it unchanged",
            {"<Mouse>/delta"}},
        SkipCase{"InteractionsOnAPart",
                 Bindings(R"({ "path": "2DVector", "action": "A", "isComposite": true },
                             { "name": "up", "path": "<Keyboard>/w", "action": "A",
                               "isPartOfComposite": true, "interactions": "hold" })"),
                 "/maps/0/bindings/1/interactions",
                 "they belong on its composite",
                 {"2DVector", "<Keyboard>/w"}},
        SkipCase{
            "InteractionsOnAPassThroughAction",
            Map(R"("actions": [ { "name": "A", "type": "PassThrough", "interactions": "tap" } ],
                        "bindings": [ { "path": "<Mouse>/leftButton", "action": "A" } ])"),
            "/maps/0/actions/0/interactions",
            "interactions are not applied to a pass-through action",
            {"<Mouse>/leftButton"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks by behaviour what the table checks by list. If the part outlived its unknown composite as
// a plain binding, pressing "a" would trigger the action.
TEST_F(InputTest, ASkippedCompositesPartsBindNothing) {
    auto& asset =
        Load(Bindings(R"js({ "path": "Chord(keys=2)", "action": "A", "isComposite": true },
        { "name": "first", "path": "<Keyboard>/a", "action": "A", "isPartOfComposite": true },
        { "path": "<Keyboard>/b", "action": "A" })js"));
    Recorder rec;
    rec.Listen(Only(asset));
    asset.Enable();
    input().QueueKey("a", true);
    Step();
    EXPECT_THAT(rec.calls, testing::IsEmpty());
    // The binding after the skipped group still works. The recorder was empty until now, so both
    // phases come from "b" even though "a" is still held down.
    input().QueueKey("b", true);
    Step();
    EXPECT_THAT(rec.Phases(), ElementsAre("started", "performed"));
}

class InputActionsFiles : public InputTest {
protected:
    // Must be declared before folder, which is initialised from it; members are initialised in the
    // order of their declaration.
    testing_support::ScratchFolder scratch{"input"};
    const std::filesystem::path folder = scratch.path();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test goes on to load the folder.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
    }
};

TEST_F(InputActionsFiles, LoadAsSharedAssetsNamedAfterTheFile) {
    Write("Pad.inputactions", kFull);
    world().assets().LoadFolder(folder.string());
    auto* asset = world().assets().Find<InputActionAsset>("Pad");
    ASSERT_NE(asset, nullptr);
    // Through the database the asset carries the full path of its file, so a later lookup error
    // can point to it.
    EXPECT_EQ(asset->file(), (folder / "Pad.inputactions").string());
    EXPECT_EQ(asset->actionMaps().size(), 2u);
    // Loading alone does not make the actions listen; that takes a call to Enable, as the tests
    // with queued input do.
    EXPECT_FALSE(asset->enabled());
}

// "Hold" is not an action type, so the second file fails. The first is valid on its own and serves
// to show what becomes of its neighbours.
TEST_F(InputActionsFiles, ABrokenFileFailsTheLoadNamingItAndLeavesNothing) {
    Write("Good.inputactions", kFull);
    Write("Zbad.inputactions",
          R"({ "maps": [ { "name": "M", "actions": [ { "name": "A", "type": "Hold" } ] } ] })");
    try {
        world().assets().LoadFolder(folder.string());
        ADD_FAILURE() << "loaded a broken file";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), (folder / "Zbad.inputactions").string());
        EXPECT_EQ(e.jsonPath(), "/maps/0/actions/0/type");
    }
    // The folder loads as a whole or not at all: the valid file is not registered either.
    EXPECT_EQ(world().assets().FindAsset("Good"), nullptr);
}

// ---- the older form ------------------------------------------------------------------------

TEST(InputActionAssetJson, ReadsTheOlderFormsKeysAsTheyWereMeant) {
    // Captures from before the load, because the older keys used in this document must be accepted
    // without a warning.
    LogCapture log;
    // Older keys and what they turn into: passThrough sets the action type, expectedControlLayout
    // fills the expected control type, and bindings may sit inside an action. Such a binding
    // belongs to the enclosing action whether it says so, like the one for space, or not.
    auto asset = InputActionAsset::FromJson(R"({ "maps": [ { "name": "Old", "actions": [
        { "name": "Look", "passThrough": true, "expectedControlLayout": "Vector2" },
        { "name": "Move", "expectedControlLayout": "Stick", "expectedControlType": "Vector2" },
        { "name": "Aim", "continuous": true },
        { "name": "Fire", "bindings": [
            { "path": "<Gamepad>/rightTrigger" },
            { "path": "<Keyboard>/space", "action": "Fire" } ] },
        { "name": "Walk", "bindings": [
            { "name": "WASD", "path": "2DVector", "isComposite": true },
            { "name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true } ] } ],
      "bindings": [ { "path": "<Mouse>/delta", "action": "Look" } ] } ] })",
                                            "old.inputactions");
    EXPECT_TRUE(asset->warnings().empty());
    EXPECT_THAT(log.Texts(LogLevel::Warning), testing::IsEmpty());
    const InputActionMap& map = *asset->actionMaps()[0];
    EXPECT_EQ(map.FindAction("Look")->type(), InputActionType::PassThrough);
    EXPECT_EQ(map.FindAction("Look")->expectedControlType(), "Vector2");
    EXPECT_EQ(map.FindAction("Move")->expectedControlType(), "Vector2"); // the newer key wins
    // Move gives no type in either form, so this is the default.
    EXPECT_EQ(map.FindAction("Move")->type(), InputActionType::Value);
    EXPECT_TRUE(map.FindAction("Aim")->continuous());
    EXPECT_FALSE(map.FindAction("Move")->continuous());
    // An action's own bindings come first, in action order, then the map's.
    std::vector<std::pair<std::string, std::string>> bindings;
    // The pairs show the action filled in: "<Gamepad>/rightTrigger" has no action key in the JSON
    // and comes out with "Fire". Look is the first action, yet its binding is last because it
    // stands in the map's own list.
    for (const InputBinding& b : map.bindings())
        bindings.emplace_back(b.action, b.path);
    EXPECT_THAT(bindings,
                ElementsAre(std::pair<std::string, std::string>{"Fire", "<Gamepad>/rightTrigger"},
                            std::pair<std::string, std::string>{"Fire", "<Keyboard>/space"},
                            std::pair<std::string, std::string>{"Walk", "2DVector"},
                            std::pair<std::string, std::string>{"Walk", "<Keyboard>/w"},
                            std::pair<std::string, std::string>{"Look", "<Mouse>/delta"}));
}

// When both forms are present and disagree, type decides, the older key is ignored and the
// document still loads. There is one warning for each such key.
TEST(InputActionAssetJson, AnOlderKeyAtOddsWithANewerOneIsSaid) {
    auto asset = InputActionAsset::FromJson(
        R"({ "maps": [ { "name": "M", "actions": [
            { "name": "A", "type": "Button", "passThrough": true },
            { "name": "B", "type": "PassThrough", "continuous": true } ] } ] })",
        "odd.inputactions");
    EXPECT_EQ(asset->FindAction("A")->type(), InputActionType::Button);
    ASSERT_EQ(asset->warnings().size(), 2u);
    // The path leads to the older key, the one to remove, and not to the type it conflicts with.
    EXPECT_EQ(asset->warnings()[0].jsonPath(), "/maps/0/actions/0/passThrough");
    EXPECT_THAT(asset->warnings()[0].problem(), HasSubstr("the action's type is \"Button\""));
    EXPECT_EQ(asset->warnings()[1].jsonPath(), "/maps/0/actions/1/continuous");
}

// Follows the older form through to its effect, with a continuous action beside an ordinary one
// held just as long.
TEST_F(InputTest, OlderBindingsInsideAnActionAndContinuousActionsWork) {
    auto& asset = Load(R"({ "maps": [ { "name": "Old", "actions": [
        { "name": "Aim", "continuous": true, "bindings": [ { "path": "<Gamepad>/leftStick" } ] },
        { "name": "Fire", "type": "Button", "bindings": [ { "path": "<Gamepad>/rightTrigger" } ] } ] } ] })");
    Recorder aim, fire;
    aim.Listen(Only(asset, "Aim"));
    fire.Listen(Only(asset, "Fire"));
    asset.Enable();
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 1));
    input().QueueValue("<Gamepad>/rightTrigger", 1.0f);
    Step(3); // held still: a continuous action performs on every update all the same
    input().QueueValue("<Gamepad>/leftStick", Vec2(0, 0));
    Step(2);
    // The first of the three updates gives started and performed, the other two one performed
    // each, and the return to zero gives cancelled. The last update finds the stick at rest and
    // adds nothing.
    EXPECT_THAT(aim.Phases(),
                ElementsAre("started", "performed", "performed", "performed", "cancelled"));
    // Index 3 is the third performed call, made with no new input since the first update, and it
    // still carries the held value. The two stick components fill x and y, the rest stay zero.
    EXPECT_EQ(aim.calls[3].value, Vec4(0, 1, 0, 0));
    // Held over the same updates, an action that is not continuous performs once. The trigger is
    // not let go, so there is no cancelled.
    EXPECT_THAT(fire.Phases(), ElementsAre("started", "performed"));
}
