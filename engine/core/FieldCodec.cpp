/*
 * Fills typed values from authored JSON by matching each key against registered type descriptions.
 * LoadFields hands a value to its field's loader, which can lead back here for enums, nested
 * records, colours, templates and bound calls. They share one LoadContext, whose path stack
 * follows the descent so an error can name the spot. Plain values are written at once, while "#id"
 * references and the method bindings that depend on them are queued until ResolveDeferred runs,
 * after the ids are defined. Destinations holding such references must keep their address until
 * then.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

const Template& TemplateRef::get() const {
    if (!template_) throw NullReferenceError("The template reference is missing");
    return *template_;
}

// An empty reference yields a shared static string, so the returned reference stays valid; get()
// throws in the same case.
const std::string& TemplateRef::name() const {
    static const std::string none;
    return template_ ? template_->name() : none;
}

// Segments "parts" and "2" give "/parts/2", reserved as (1 + 5) + (1 + 1) = 8 characters. With no
// segments the result is empty, which LoadError prints as "/".
std::string LoadContext::Path() const {
    // Kept by every deferred reference of a template built: one allocation, no temporaries.
    size_t length = 0;
    for (const auto& s : path_)
        length += 1 + s.size();
    std::string p;
    p.reserve(length);
    for (const auto& s : path_) {
        p += '/';
        p += s;
    }
    return p;
}

void LoadContext::Fail(const std::string& problem) const {
    throw LoadError(file_, Path(), problem);
}

// emplace keeps the first entry and reports false for a repeat, so a duplicate id fails the load
// instead of rebinding references. One map serves every object type, so an entity and a component
// cannot share an id.
void LoadContext::DefineId(const std::string& id, Object& object) {
    if (!ids_.emplace(id, &object).second) Fail("the id \"" + id + "\" is used twice");
}

Object* LoadContext::FindId(const std::string& id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
}

void LoadContext::ResolveDeferred() {
    // A bound call's "#id" argument is deferred while its target resolves: index, not iterate.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call because resolve() may itself call Defer, and a growing vector
        // would relocate the function while it runs. Entries added that way go to the end, and the
        // loop reaches them since size() is read again on each pass.
        auto resolve = std::move(deferred_[i]);
        resolve();
    }
    deferred_.clear();
}

Object* LoadContext::FindAsset(const std::string& name) const {
    return db_.FindAsset(name);
}

const Template* LoadContext::FindTemplate(const std::string& name) const {
    return db_.FindTemplate(name);
}

// Driven by the keys present in the JSON, so a field that is not mentioned keeps the value it had.
// For an engine object pass `object`; for a plain record pass null there and the record's address
// in `record`.
void LoadContext::LoadFields(const TypeInfo& type, Object* object, void* record,
                             const nlohmann::json& j, std::initializer_list<const char*> skipKeys) {
    if (!j.is_object()) Fail("expected an object, got " + JsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (const char* k : skipKeys)
            if (key == k) skip = true;
        if (skip) continue;
        // Opened before the lookup so that an unknown field's error path already ends in the
        // offending key.
        auto scope = At(key);
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = type.FindField(key, &owner);
        if (!field) Fail("unknown field \"" + key + "\" of " + type.name);
        void* target = record;
        if (object) {
            // The field may be declared by a base of `type`, and the base part need not start at
            // the object's own address. FindField reports the declaring type, whose fromObject
            // supplies the matching pointer.
            target = owner->fromObject ? owner->fromObject(object) : nullptr;
            if (!target) Fail("field \"" + key + "\" does not belong to " + type.name);
        }
        field->load(target, it.value(), *this);
    }
}

std::string JsonKind(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "a whole number";
    }
}

// Writes `count` consecutive floats starting at `out`. A bare 2 becomes 2, 2, 2 when count is 3,
// but is rejected for 2 or 4. Elements before a bad one have already been written when the load
// fails.
void LoadFloats(float* out, int count, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number() && count == 3) { // a uniform value, handy for scales
        out[0] = out[1] = out[2] = j.get<float>();
        return;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        ctx.Fail("expected an array of " + std::to_string(count) + " numbers, got " + JsonKind(j));
    for (int i = 0; i < count; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) {
            // The index segment is added only on failure, sparing good elements the string; a bad
            // second element of "/pos" is reported at "/pos/1".
            auto scope = ctx.At(static_cast<size_t>(i));
            ctx.Fail("expected a number, got " + JsonKind(j[static_cast<size_t>(i)]));
        }
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
}

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void FieldCodec<Color>::Load(Color& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        float v[4] = {1, 1, 1, 1};
        // Each step reads the two digits after position i. "#FF8000" stops after i = 0, 2, 4,
        // giving 255, 128 and 0, or 1, about 0.502 and 0; alpha keeps its preset 1. A
        // nine-character string has one more step, i = 6, which fills v[3].
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
            if (hi < 0 || lo < 0) ctx.Fail("bad hex digits in colour \"" + s + "\"");
            v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {v[0], v[1], v[2], v[3]};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        ctx.Fail("expected a colour [r, g, b] or [r, g, b, a], got " + JsonKind(j));
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) ctx.Fail("expected colour components as numbers");
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<TemplateRef>::Load(TemplateRef& out, const nlohmann::json& j, LoadContext& ctx) {
    // Cleared first, so null in the JSON removes an earlier reference.
    out = TemplateRef();
    if (j.is_null()) return;
    // The type test must come first, since get<std::string>() throws the JSON library's own error
    // on other kinds, without the file and path. A lone "$" is too short to name anything.
    if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '$') {
        std::string got = JsonKind(j);
        if (j.is_string()) {
            // Appended piece by piece: "\"" + s trips a false -Wrestrict in GCC 12 at -O3.
            got.assign(1, '"');
            got += j.get<std::string>();
            got += '"';
        }
        ctx.Fail("expected a template reference \"$name\", got " + got);
    }
    std::string name = j.get<std::string>().substr(1);
    // Looked up at once, unlike "#id" references, so the database must be able to find the
    // template by now.
    const Template* t = ctx.FindTemplate(name);
    if (!t) ctx.Fail("no template named \"" + name + "\"");
    out = TemplateRef(t);
}

void LoadEnum(int& out, std::type_index type, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
        // A whole number is taken as the value itself, before the names are consulted, so it works
        // for an unregistered enum too.
        out = j.get<int>();
        return;
    }
    if (!j.is_string())
        ctx.Fail("expected a value of " + Demangle(type.name()) + ", got " + JsonKind(j));
    const auto* names = TypeRegistry::EnumNames(type);
    if (!names) ctx.Fail("the enum " + Demangle(type.name()) + " is not registered");
    std::string s = j.get<std::string>();
    // A name's position is its value: with names "Off", "On", the text "On" stores 1. The
    // registered names must therefore follow the enumerators' values from 0 without gaps.
    for (size_t i = 0; i < names->size(); ++i)
        if ((*names)[i] == s) {
            out = static_cast<int>(i);
            return;
        }
    std::string known;
    for (const auto& n : *names)
        known += (known.empty() ? "" : ", ") + n;
    ctx.Fail("unknown value \"" + s + "\" (one of: " + known + ")");
}

void LoadRecord(void* out, std::type_index type, const nlohmann::json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) ctx.Fail("the record " + Demangle(type.name()) + " is not registered");
    if (info->kind != TypeKind::Record)
        ctx.Fail("the field's type " + Demangle(type.name()) + " cannot be loaded from JSON");
    // The null object tells LoadFields to use `out` directly, with no conversion through
    // fromObject.
    ctx.LoadFields(*info, nullptr, out, j);
}

void FieldCodec<AuthoredEvent>::Load(AuthoredEvent& out, const nlohmann::json& j,
                                     LoadContext& ctx) {
    out.calls.clear();
    if (j.is_null()) return;
    if (!j.is_array()) ctx.Fail("expected an array of bound calls, got " + JsonKind(j));
    // Sized before the loop because the closures below keep pointers into this vector; growing it
    // later would leave them dangling.
    out.calls.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        auto scope = ctx.At(i);
        const auto& c = j[i];
        // The checks run in this order because reading a missing key from a const JSON object is
        // undefined.
        if (!c.is_object() || !c.contains("target") || !c.contains("method") ||
            !c["method"].is_string())
            ctx.Fail("expected { \"target\": \"#id\", \"method\": \"Name\" [, \"arg\": value] }");
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
                ctx.Fail("unknown key \"" + it.key() + "\" of a bound call");
        AuthoredEvent::Call* call = &out.calls[i];
        call->method = c["method"].get<std::string>();
        // Captured now, because the scopes that make up this path are gone when a deferred bind
        // runs. That is also why bind throws LoadError itself rather than calling Fail.
        std::string path = ctx.Path();
        nlohmann::json arg = c.contains("arg") ? c["arg"] : nlohmann::json();
        // Kept apart from the value so that an explicit "arg": null still counts as an argument.
        bool hasArg = c.contains("arg");
        LoadContext* context = &ctx;
        auto bind = [call, path, arg, hasArg, context](Object* target) {
            const TypeInfo* type = TypeRegistry::Get().Of(*target);
            const TypeInfo* owner = nullptr;
            const MethodInfo* m = type ? type->FindMethod(call->method, &owner) : nullptr;
            if (!m)
                throw LoadError(context->file(), path,
                                "no bindable method \"" + call->method + "\" on " +
                                    ShortTypeName(typeid(*target)));
            if (m->takesArgument != hasArg)
                throw LoadError(context->file(), path,
                                "method \"" + call->method +
                                    (hasArg ? "\" takes no argument" : "\" needs an \"arg\""));
            call->target = Ref<Object>(target);
            // The method may come from a base type, so the declaring type's conversion is stored
            // beside the bound call.
            call->cast = owner->fromObject;
            call->call = m->bind(hasArg ? &arg : nullptr, *context);
        };
        // Bind through the ordinary reference codec, so "#id" and "@asset" both work.
        auto* holder = &call->target;
        // For "#id" this queues the lookup that fills the holder. It must precede the Defer below,
        // since the queue runs in order and bind needs the target found.
        FieldCodec<Ref<Object>>::Load(*holder, c["target"], ctx);
        std::string text = c["target"].is_string() ? c["target"].get<std::string>() : "";
        if (!text.empty() && text[0] == '@') {
            bind(holder->Get());
        } else {
            // A null target leaves the holder empty, so nothing is bound and its method name goes
            // unchecked.
            ctx.Defer([holder, bind] {
                if (Object* o = holder->Get()) bind(o);
            });
        }
    }
}

} // namespace engine
