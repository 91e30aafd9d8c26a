// Building an InputActionAsset from its JSON text, and the ".inputactions" file loader.
#include "engine/core/AssetDatabase.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputInteraction.h"
#include "engine/input/InputProcessors.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {
using nlohmann::json;

// Typed access to the JSON that reports a bad value as a LoadError with the file and the JSON
// path. Callers pass the path along and extend it as they descend, for example to
// "/maps/0/actions/2/type". Fail ends the load, while Warn records the problem on the asset and
// lets reading go on.
class Reader {
public:
    // The asset may be null at first: Fail needs only the file name, but Warn dereferences the
    // asset, so Attach has to come before anything that can warn.
    Reader(const std::string& file, InputActionAsset* asset) : file_(file), asset_(asset) {}

    // Being noreturn lets Parse and ParseType end in a call to it without returning a value.
    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw LoadError(file_, path, problem);
    }
    void Warn(const std::string& path, const std::string& problem) const {
        asset_->AddWarning(LoadError(file_, path, problem));
    }
    void Attach(InputActionAsset* asset) { asset_ = asset; }

    // A missing key and an explicit null count the same: an error at the enclosing object if
    // required, otherwise an empty string. A present but empty string passes even when required,
    // so callers that need real text test for that themselves. A value of the wrong type is
    // reported at the key, as in "/maps/0/name".
    std::string String(const json& o, const char* key, const std::string& path,
                       bool required) const {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) {
            if (required) Fail(path, std::string("missing \"") + key + "\"");
            return {};
        }
        if (!it->is_string()) Fail(path + "/" + key, "expected a string, got " + JsonKind(*it));
        return it->get<std::string>();
    }

    bool Bool(const json& o, const char* key, const std::string& path) const {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return false;
        if (!it->is_boolean())
            Fail(path + "/" + key, "expected true or false, got " + JsonKind(*it));
        return it->get<bool>();
    }

    // The pointer leads into the parsed document and is valid only as long as that document. Null
    // means the optional key was absent or null; an empty array still gives a pointer.
    const json* Array(const json& o, const char* key, const std::string& path,
                      bool required) const {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) {
            if (required) Fail(path, std::string("missing \"") + key + "\"");
            return nullptr;
        }
        if (!it->is_array()) Fail(path + "/" + key, "expected an array, got " + JsonKind(*it));
        return &*it;
    }

    void Object(const json& o, const std::string& path) const {
        if (!o.is_object()) Fail(path, "expected an object, got " + JsonKind(o));
    }

    // Processors this engine does not apply are kept as data, with a warning.
    std::vector<NameAndParameters> Processors(const std::string& text,
                                              const std::string& path) const {
        auto list = Parse(text, path);
        for (const auto& p : list) {
            // What Validate rejects ends the load, while a processor that passes but is not
            // applied here costs only a warning and stays in the list.
            try {
                InputProcessors::Validate(p);
            } catch (const std::invalid_argument& e) {
                Fail(path, e.what());
            }
            if (!InputProcessors::IsApplied(p.name))
                Warn(path,
                     "processor \"" + p.name + "\" is not known here; values pass it unchanged");
        }
        return list;
    }

    // Interactions this engine does not know are left out, with a warning.
    std::vector<NameAndParameters> Interactions(const std::string& text,
                                                const std::string& path) const {
        auto list = Parse(text, path);
        for (const auto& p : list) {
            bool known = false;
            // A throw ends the load; an empty optional only warns. The list is returned as parsed,
            // warned entries included, so a non-empty result does not prove that it holds a known
            // interaction.
            try {
                known = InputInteraction::FromNameAndParameters(p).has_value();
            } catch (const std::invalid_argument& e) {
                Fail(path, e.what());
            }
            if (!known)
                Warn(path, "interaction \"" + p.name + "\" is not known here (known: " +
                               InputInteraction::KnownNames() + "); it is not applied");
        }
        return list;
    }

private:
    // Turns the list parser's exception into a LoadError, so a syntax error inside a string value
    // is located by its JSON path like other errors.
    std::vector<NameAndParameters> Parse(const std::string& text, const std::string& path) const {
        try {
            return ParseNameAndParametersList(text);
        } catch (const std::invalid_argument& e) {
            Fail(path, e.what());
        }
    }

    // A reference, not a copy: the string given to the constructor must outlive the reader.
    const std::string& file_;
    InputActionAsset* asset_;
};

// The match is exact and case-sensitive, so "button" is an error. ReadAction deals with an empty
// type before calling this.
InputActionType ParseType(const Reader& r, const std::string& text, const std::string& path) {
    if (text == "Value") return InputActionType::Value;
    if (text == "Button") return InputActionType::Button;
    if (text == "PassThrough") return InputActionType::PassThrough;
    r.Fail(path, "unknown action type \"" + text + "\" (known: Value, Button, PassThrough)");
}

// Drops the map part at the first slash: "Gameplay/Fire" gives "Fire", and "Fire" comes back
// whole. The result is a view into the argument's text and must not outlive it.
std::string_view ActionName(std::string_view action) {
    if (size_t slash = action.find('/'); slash != std::string_view::npos)
        return action.substr(slash + 1);
    return action;
}

// The action joins the map in the last step, so an error on the way adds nothing. ReadMap counts
// on one call adding exactly one action.
void ReadAction(const Reader& r, InputActionMap& map, const json& a, const std::string& at) {
    r.Object(a, at);
    InputAction::Desc d;
    d.name = r.String(a, "name", at, true);
    if (d.name.empty()) r.Fail(at + "/name", "an action needs a name");
    if (map.FindAction(d.name))
        r.Fail(at + "/name",
               "a second action named \"" + d.name + "\" in map \"" + map.name() + "\"");
    // The older form had no type: a flag said whether the action passed every change through.
    const std::string type = r.String(a, "type", at, false);
    const bool passThrough = r.Bool(a, "passThrough", at);
    // With no type, or an empty one, the flag alone decides between PassThrough and Value.
    // Otherwise the type wins: "Button" with "passThrough" true stays a Button and gets a warning.
    if (type.empty()) {
        d.type = passThrough ? InputActionType::PassThrough : InputActionType::Value;
    } else {
        d.type = ParseType(r, type, at + "/type");
        if (passThrough && d.type != InputActionType::PassThrough)
            r.Warn(at + "/passThrough",
                   "\"passThrough\" is ignored: the action's type is \"" + type + "\"");
    }
    d.id = r.String(a, "id", at, false);
    d.expectedControlType = r.String(a, "expectedControlType", at, false);
    // The older key is consulted only when the newer one is absent, null or empty.
    if (d.expectedControlType.empty())
        d.expectedControlType = r.String(a, "expectedControlLayout", at, false);
    d.processors = r.String(a, "processors", at, false);
    d.interactions = r.String(a, "interactions", at, false);
    d.initialStateCheck = r.Bool(a, "initialStateCheck", at);
    d.continuous = r.Bool(a, "continuous", at);
    // Only a warning: the flag stays set in the description, so continuous() still returns true
    // for such an action.
    if (d.continuous && d.type == InputActionType::PassThrough)
        r.Warn(at + "/continuous", "a pass-through action performs on every change anyway; "
                                   "\"continuous\" is not applied");
    d.parsedProcessors = r.Processors(d.processors, at + "/processors");
    d.parsedInteractions = r.Interactions(d.interactions, at + "/interactions");
    if (d.type == InputActionType::PassThrough && !d.parsedInteractions.empty())
        r.Warn(at + "/interactions", "interactions are not applied to a pass-through action");
    map.AddAction(std::move(d));
}

// `owner`: the action a binding listed inside an action (the older form) belongs to.
void ReadBinding(const Reader& r, InputActionMap& map, const json& j, const std::string& at,
                 const std::string& owner) {
    r.Object(j, at);
    InputBinding b;
    b.name = r.String(j, "name", at, false);
    b.id = r.String(j, "id", at, false);
    b.path = r.String(j, "path", at, true);
    b.interactions = r.String(j, "interactions", at, false);
    b.processors = r.String(j, "processors", at, false);
    b.groups = r.String(j, "groups", at, false);
    b.action = r.String(j, "action", at, false);
    // The binding's own action wins over the owner. Bindings from the map's own list come with an
    // empty owner, so a missing action stays empty for them.
    if (b.action.empty()) b.action = owner;
    b.isComposite = r.Bool(j, "isComposite", at);
    b.isPartOfComposite = r.Bool(j, "isPartOfComposite", at);
    if (b.isComposite && b.isPartOfComposite)
        r.Fail(at, "a binding cannot be a composite and a part of one");
    // The required read above accepts an empty string, and an ordinary binding may have one. A
    // composite may not, since its path names its kind.
    if (b.isComposite && b.path.empty()) r.Fail(at + "/path", "a composite needs its kind as path");
    b.parsedProcessors = r.Processors(b.processors, at + "/processors");
    b.parsedInteractions = r.Interactions(b.interactions, at + "/interactions");
    // This has to run before AddBinding, which receives the binding by move. The action may be
    // null if the map has none of that name; no pass-through warning is given then, and AddBinding
    // is left to judge the binding.
    if (!b.parsedInteractions.empty()) {
        const InputAction* action = map.FindAction(ActionName(b.action));
        if (b.isPartOfComposite)
            r.Warn(at + "/interactions",
                   "interactions on a part are not applied; they belong on its composite");
        else if (action && action->type() == InputActionType::PassThrough)
            r.Warn(at + "/interactions",
                   "interactions are not applied to the pass-through action \"" + action->name() +
                       "\"");
    }
    InputActionMap::Skipped skipped;
    // Three outcomes: a false result with a problem becomes a warning at the key it names, a false
    // result without one passes silently, and an invalid_argument ends the load. After the first
    // two, reading goes on with the next binding.
    try {
        if (!map.AddBinding(std::move(b), &skipped) && !skipped.problem.empty())
            r.Warn(at + "/" + skipped.key, skipped.problem);
    } catch (const std::invalid_argument& e) {
        r.Fail(at, e.what());
    }
}

// All actions are read before any binding, because ReadBinding looks actions up in the map. A
// binding can therefore name an action that stands later in the text.
void ReadMap(const Reader& r, InputActionAsset& asset, const json& m, const std::string& path) {
    r.Object(m, path);
    std::string name = r.String(m, "name", path, true);
    if (name.empty()) r.Fail(path + "/name", "an action map needs a name");
    // The lookup matches ids too, so a name equal to an earlier map's id is refused as well.
    if (asset.FindActionMap(name))
        r.Fail(path + "/name", "a second action map named \"" + name + "\"");
    InputActionMap& map = asset.AddActionMap(name, r.String(m, "id", path, false));

    const json* actions = r.Array(m, "actions", path, false);
    if (actions)
        for (size_t i = 0; i < actions->size(); ++i)
            ReadAction(r, map, (*actions)[i], path + "/actions/" + std::to_string(i));
    // The older form listed each action's bindings inside it.
    if (actions)
        for (size_t i = 0; i < actions->size(); ++i) {
            // The first pass either added one action per element or threw, so index i means the
            // same action in the JSON array and in the map. Skipping an element in that pass would
            // hand these bindings to the wrong owner.
            const std::string at = path + "/actions/" + std::to_string(i);
            if (const json* inner = r.Array((*actions)[i], "bindings", at, false))
                for (size_t k = 0; k < inner->size(); ++k)
                    ReadBinding(r, map, (*inner)[k], at + "/bindings/" + std::to_string(k),
                                map.actions()[i]->name());
        }
    // Read after the nested lists, so in a text that uses both forms the bindings inside actions
    // are added first.
    if (const json* bindings = r.Array(m, "bindings", path, false))
        for (size_t i = 0; i < bindings->size(); ++i)
            ReadBinding(r, map, (*bindings)[i], path + "/bindings/" + std::to_string(i), "");
}

void ReadScheme(const Reader& r, InputActionAsset& asset, const json& s, const std::string& path) {
    r.Object(s, path);
    InputControlScheme scheme;
    scheme.name = r.String(s, "name", path, true);
    if (scheme.name.empty()) r.Fail(path + "/name", "a control scheme needs a name");
    scheme.bindingGroup = r.String(s, "bindingGroup", path, false);
    // A scheme "Gamepad" without a group selects the bindings of the group "Gamepad".
    if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
    if (const json* devices = r.Array(s, "devices", path, false)) {
        for (size_t i = 0; i < devices->size(); ++i) {
            const json& d = (*devices)[i];
            std::string at = path + "/devices/" + std::to_string(i);
            r.Object(d, at);
            InputControlScheme::DeviceRequirement req;
            req.devicePath = r.String(d, "devicePath", at, true);
            req.isOptional = r.Bool(d, "isOptional", at);
            req.isOR = r.Bool(d, "isOR", at);
            scheme.devices.push_back(std::move(req));
        }
    }
    // AddControlScheme refuses duplicates too, but with an InvalidOperationError that has no JSON
    // path. Testing first gives the author of the text a LoadError that points at the name.
    if (asset.FindControlSchemeIndex(scheme.name) >= 0)
        r.Fail(path + "/name", "a second control scheme named \"" + scheme.name + "\"");
    asset.AddControlScheme(std::move(scheme));
}
} // namespace

// The whole text is parsed before an asset exists. If a later step throws, the half-filled asset
// is destroyed with its pointer, so a caller gets a complete asset or an exception. "maps" must be
// present but may be an empty array.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text,
                                                             const std::string& file) {
    Reader r(file, nullptr);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors, and numbers out of range ("1e999"), which the parser reports apart.
        std::string what = e.what();
        // Strips the library's bracketed prefix from the message. A syntax error is cut at "parse
        // error", which keeps the line and column. For "1e999" that phrase is absent, so the text
        // after the first "] " is kept. If neither is found, the message is used whole.
        size_t cut = what.find("parse error");
        if (cut == std::string::npos && (cut = what.find("] ")) != std::string::npos) cut += 2;
        r.Fail("", "invalid JSON: " + (cut == std::string::npos ? what : what.substr(cut)));
    }
    r.Object(root, "");
    auto asset = std::make_unique<InputActionAsset>();
    r.Attach(asset.get());
    asset->SetSource(text, file);
    std::string name = r.String(root, "name", "", false);
    // Without a name in the text, the asset keeps the one it was constructed with.
    if (!name.empty()) asset->SetName(name);
    const nlohmann::json* maps = r.Array(root, "maps", "", true);
    for (size_t i = 0; i < maps->size(); ++i)
        ReadMap(r, *asset, (*maps)[i], "/maps/" + std::to_string(i));
    if (const nlohmann::json* schemes = r.Array(root, "controlSchemes", "", false))
        for (size_t i = 0; i < schemes->size(); ++i)
            ReadScheme(r, *asset, (*schemes)[i], "/controlSchemes/" + std::to_string(i));
    return asset;
}

namespace {
// The initializer runs with the program's other static initialization, which registers the
// extension without an explicit call. The comma expression yields true whatever RegisterLoader
// returns, so the constant has a value to hold.
const bool g_inputActionsLoader =
    (AssetDatabase::RegisterLoader(".inputactions",
                                   [](const std::string& text, const std::string& file) {
                                       return std::unique_ptr<Asset>(
                                           InputActionAsset::FromJson(text, file));
                                   }),
     true);
} // namespace

} // namespace engine
