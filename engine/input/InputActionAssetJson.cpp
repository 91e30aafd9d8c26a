// Building an InputActionAsset from its JSON text, and the ".inputactions" file loader.
#include "engine/core/AssetDatabase.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputProcessors.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {
using nlohmann::json;

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    [[noreturn]] void Fail(const std::string& path, const std::string& problem) const {
        throw LoadError(file_, path, problem);
    }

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

    std::vector<NameAndParameters> List(const std::string& text, const std::string& path,
                                        bool processors) const {
        try {
            auto list = ParseNameAndParametersList(text);
            if (processors)
                for (const auto& p : list)
                    InputProcessors::Validate(p);
            return list;
        } catch (const std::invalid_argument& e) {
            Fail(path, e.what());
        }
    }

private:
    const std::string& file_;
};

InputActionType ParseType(const Reader& r, const std::string& text, const std::string& path) {
    if (text.empty() || text == "Value") return InputActionType::Value;
    if (text == "Button") return InputActionType::Button;
    if (text == "PassThrough") return InputActionType::PassThrough;
    r.Fail(path, "unknown action type \"" + text + "\" (known: Value, Button, PassThrough)");
}

void ReadMap(const Reader& r, InputActionAsset& asset, const json& m, const std::string& path) {
    r.Object(m, path);
    std::string name = r.String(m, "name", path, true);
    if (name.empty()) r.Fail(path + "/name", "an action map needs a name");
    if (asset.FindActionMap(name))
        r.Fail(path + "/name", "a second action map named \"" + name + "\"");
    InputActionMap& map = asset.AddActionMap(name, r.String(m, "id", path, false));

    if (const json* actions = r.Array(m, "actions", path, false)) {
        for (size_t i = 0; i < actions->size(); ++i) {
            const json& a = (*actions)[i];
            std::string at = path + "/actions/" + std::to_string(i);
            r.Object(a, at);
            InputAction::Desc d;
            d.name = r.String(a, "name", at, true);
            if (d.name.empty()) r.Fail(at + "/name", "an action needs a name");
            if (map.FindAction(d.name))
                r.Fail(at + "/name",
                       "a second action named \"" + d.name + "\" in map \"" + name + "\"");
            d.type = ParseType(r, r.String(a, "type", at, false), at + "/type");
            d.id = r.String(a, "id", at, false);
            d.expectedControlType = r.String(a, "expectedControlType", at, false);
            d.processors = r.String(a, "processors", at, false);
            d.interactions = r.String(a, "interactions", at, false);
            d.initialStateCheck = r.Bool(a, "initialStateCheck", at);
            d.parsedProcessors = r.List(d.processors, at + "/processors", true);
            d.parsedInteractions = r.List(d.interactions, at + "/interactions", false);
            map.AddAction(std::move(d));
        }
    }

    if (const json* bindings = r.Array(m, "bindings", path, false)) {
        for (size_t i = 0; i < bindings->size(); ++i) {
            const json& j = (*bindings)[i];
            std::string at = path + "/bindings/" + std::to_string(i);
            r.Object(j, at);
            InputBinding b;
            b.name = r.String(j, "name", at, false);
            b.id = r.String(j, "id", at, false);
            b.path = r.String(j, "path", at, true);
            b.interactions = r.String(j, "interactions", at, false);
            b.processors = r.String(j, "processors", at, false);
            b.groups = r.String(j, "groups", at, false);
            b.action = r.String(j, "action", at, false);
            b.isComposite = r.Bool(j, "isComposite", at);
            b.isPartOfComposite = r.Bool(j, "isPartOfComposite", at);
            if (b.isComposite && b.isPartOfComposite)
                r.Fail(at, "a binding cannot be a composite and a part of one");
            if (b.isComposite && b.path.empty())
                r.Fail(at + "/path", "a composite needs its kind as path");
            if (!b.action.empty() && !b.isPartOfComposite) {
                std::string_view a = b.action;
                if (size_t slash = a.find('/'); slash != std::string_view::npos)
                    a = a.substr(slash + 1);
                if (!map.FindAction(a))
                    r.Fail(at + "/action",
                           "no action named \"" + b.action + "\" in map \"" + name + "\"");
            }
            b.parsedProcessors = r.List(b.processors, at + "/processors", true);
            b.parsedInteractions = r.List(b.interactions, at + "/interactions", false);
            try {
                map.AddBinding(std::move(b));
            } catch (const std::invalid_argument& e) {
                r.Fail(at, e.what());
            }
        }
    }
}

void ReadScheme(const Reader& r, InputActionAsset& asset, const json& s, const std::string& path) {
    r.Object(s, path);
    InputControlScheme scheme;
    scheme.name = r.String(s, "name", path, true);
    if (scheme.name.empty()) r.Fail(path + "/name", "a control scheme needs a name");
    scheme.bindingGroup = r.String(s, "bindingGroup", path, false);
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
    if (asset.FindControlSchemeIndex(scheme.name) >= 0)
        r.Fail(path + "/name", "a second control scheme named \"" + scheme.name + "\"");
    asset.AddControlScheme(std::move(scheme));
}
} // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text,
                                                             const std::string& file) {
    Reader r(file);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors, and numbers out of range ("1e999"), which the parser reports apart.
        std::string what = e.what();
        size_t cut = what.find("parse error");
        if (cut == std::string::npos && (cut = what.find("] ")) != std::string::npos) cut += 2;
        r.Fail("", "invalid JSON: " + (cut == std::string::npos ? what : what.substr(cut)));
    }
    r.Object(root, "");
    auto asset = std::make_unique<InputActionAsset>();
    asset->SetSource(text, file);
    std::string name = r.String(root, "name", "", false);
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
const bool g_inputActionsLoader =
    (AssetDatabase::RegisterLoader(".inputactions",
                                   [](const std::string& text, const std::string& file) {
                                       return std::unique_ptr<Asset>(
                                           InputActionAsset::FromJson(text, file));
                                   }),
     true);
} // namespace

} // namespace engine
