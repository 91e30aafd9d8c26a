// How authored JSON values become field values, and the context of one load (file, JSON path,
// local ids, deferred references). Included by TypeRegistry.h.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Errors.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// Forward declarations suffice up to the include of Entity.h further down; TypeInfo must stay
// incomplete here because TypeRegistry.h includes this header.
class AssetDatabase;
class Template;
class Entity;
struct TypeInfo;

// A reference to an object template ("$name" in JSON).
class TemplateRef {
public:
    // Holds a plain pointer and does not own the template, which must outlive the reference. Two
    // references are equal when they point to the same template, whatever the names.
    TemplateRef() = default;
    explicit TemplateRef(const Template* t) : template_(t) {}
    explicit operator bool() const { return template_ != nullptr; }
    const Template& get() const;
    const Template* ptr() const { return template_; }
    const std::string& name() const;
    bool operator==(const TemplateRef&) const = default;

private:
    const Template* template_ = nullptr;
};

// One instance serves one load and must live until ResolveDeferred has finished, because queued
// closures keep its address. The database is held by reference and must outlive it as well.
class LoadContext {
public:
    LoadContext(AssetDatabase& db, std::string file) : db_(db), file_(std::move(file)) {}

    AssetDatabase& db() const { return db_; }
    const std::string& file() const { return file_; }
    std::string Path() const;
    // Being noreturn, it lets loaders test for a bad value, call Fail and carry on below without
    // an else. The path is read before the throw unwinds any Scope.
    [[noreturn]] void Fail(const std::string& problem) const;

    // RAII JSON path segment.
    class Scope {
    public:
        // Keep the result of At in a named local: a discarded temporary would pop its segment at
        // once. Scopes must end in reverse order, as nested locals do, because the destructor
        // removes whichever segment is last.
        Scope(LoadContext& ctx, std::string segment) : ctx_(ctx) {
            ctx_.path_.push_back(std::move(segment));
        }
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
    };
    // Scope cannot be copied, so this depends on the returned object being built directly in the
    // caller's variable.
    Scope At(const std::string& key) { return Scope(*this, key); }
    Scope At(size_t index) { return Scope(*this, std::to_string(index)); }

    // Local ids ("#id") of the template or scene being built.
    void DefineId(const std::string& id, Object& object);
    // Null when the id is unknown; a reference loader turns that into a LoadError with the path it
    // saved.
    Object* FindId(const std::string& id) const;
    // References to local ids resolve once the whole tree exists.
    void Defer(std::function<void()> resolve) { deferred_.push_back(std::move(resolve)); }
    // Call once every id has been defined. Until then "#id" references are empty, and the fields
    // and vectors holding them must not move.
    void ResolveDeferred();

    Object* FindAsset(const std::string& name) const;
    const Template* FindTemplate(const std::string& name) const;

    // Registered-type field loading for records and objects.
    void LoadFields(const TypeInfo& type, Object* object, void* record, const nlohmann::json& j,
                    std::initializer_list<const char*> skipKeys = {});

private:
    AssetDatabase& db_;
    std::string file_;
    // One segment per live Scope, outermost first.
    std::vector<std::string> path_;
    std::map<std::string, Object*, std::less<>> ids_;
    // Closures hold raw pointers to the values they will fill, and run in the order they were
    // queued.
    std::vector<std::function<void()>> deferred_;
};

std::string JsonKind(const nlohmann::json& j);

// Specializations below take the types they match; `Enable` lets some match a whole family, such
// as the integers. Any other type compiles but is checked against the registry only when a value
// is loaded.
template <class T, class Enable = void>
struct FieldCodec {
    // Enumerations and registered records; anything else is a load error.
    static void Load(T& out, const nlohmann::json& j, LoadContext& ctx);
};

template <>
struct FieldCodec<bool> {
    static void Load(bool& out, const nlohmann::json& j, LoadContext& ctx) {
        // Strict: 0 and 1 are not accepted as booleans.
        if (!j.is_boolean()) ctx.Fail("expected true or false, got " + JsonKind(j));
        out = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) {
            // A float with no fraction passes: 3.0 survives the round trip through long long and
            // stores 3, while 3.5 comes back as 3, differs and is rejected.
            if (j.is_number_float() &&
                j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) {
                out = static_cast<T>(j.get<double>());
                return;
            }
            ctx.Fail("expected a whole number, got " + JsonKind(j));
        }
        out = j.get<T>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
        // is_number also covers integers, so 2 loads as well as 2.0.
        if (!j.is_number()) ctx.Fail("expected a number, got " + JsonKind(j));
        out = j.get<T>();
    }
};

template <>
struct FieldCodec<std::string> {
    static void Load(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a string, got " + JsonKind(j));
        out = j.get<std::string>();
    }
};

void LoadFloats(float* out, int count, const nlohmann::json& j, LoadContext& ctx);

template <>
struct FieldCodec<Vec2> {
    static void Load(Vec2& out, const nlohmann::json& j, LoadContext& ctx) {
        // Passing &out.x relies on the components being floats laid out one after another from x;
        // the vectors below depend on the same layout.
        LoadFloats(&out.x, 2, j, ctx);
    }
};
template <>
struct FieldCodec<Vec3> {
    static void Load(Vec3& out, const nlohmann::json& j, LoadContext& ctx) {
        LoadFloats(&out.x, 3, j, ctx);
    }
};
template <>
struct FieldCodec<Vec4> {
    static void Load(Vec4& out, const nlohmann::json& j, LoadContext& ctx) {
        LoadFloats(&out.x, 4, j, ctx);
    }
};
// Rotations: [x, y, z] Euler degrees.
template <>
struct FieldCodec<Quat> {
    // The angles go to a local first, so a failed load leaves the rotation as it was. A bare
    // number is accepted here too and sets all three angles.
    static void Load(Quat& out, const nlohmann::json& j, LoadContext& ctx) {
        Vec3 e;
        LoadFloats(&e.x, 3, j, ctx);
        out = QuatFromEuler(e);
    }
};
// Colours: [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static void Load(Color& out, const nlohmann::json& j, LoadContext& ctx);
};

template <class U>
struct FieldCodec<std::vector<U>> {
    static void Load(std::vector<U>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array, got " + JsonKind(j));
        // Emptying before the resize makes every element start from its default, so a record that
        // omits a field does not inherit the old element's value.
        out.clear();
        out.resize(j.size()); // sized first: deferred references keep stable addresses
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.At(i);
            // Binding a real reference rules out std::vector<bool>, whose elements are proxies.
            U& element = out[i];
            FieldCodec<U>::Load(element, j[i], ctx);
        }
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Load(TemplateRef& out, const nlohmann::json& j, LoadContext& ctx);
};

// "#id" (an entity or component of the same template; an entity id also finds the entity's
// first component of the wanted type), "@name" (a shared asset), or null.
template <class U>
struct FieldCodec<Ref<U>> {
    static void Load(Ref<U>& out, const nlohmann::json& j, LoadContext& ctx) {
        // A "#id" reference stays empty from here until the queue runs, which lets it name an
        // object that is defined later in the document.
        out.Reset();
        if (j.is_null()) return;
        if (!j.is_string())
            ctx.Fail("expected a reference (\"#id\" or \"@asset\"), got " + JsonKind(j));
        std::string s = j.get<std::string>();
        if (s.size() < 2 || (s[0] != '#' && s[0] != '@'))
            ctx.Fail("expected a reference (\"#id\" or \"@asset\"), got \"" + s + "\"");
        std::string name = s.substr(1);
        if (s[0] == '@') {
            // Shared assets do not depend on the tree being built, so they bind at once and errors
            // can use the current path.
            Object* o = ctx.FindAsset(name);
            if (!o) ctx.Fail("no shared asset named \"" + name + "\"");
            Bind(out, o, s, ctx);
            return;
        }
        // Saved for the closure, which runs after this field's scopes have been popped; otherwise
        // a missing id would be reported at the wrong place.
        std::string path = ctx.Path();
        Ref<U>* target = &out;
        LoadContext* c = &ctx;
        ctx.Defer([target, name = std::move(name), s = std::move(s), path = std::move(path), c] {
            Object* o = c->FindId(name);
            if (!o)
                throw LoadError(c->file(), path, "no entity or component with id \"" + name + "\"");
            Bind(*target, o, s, *c, &path);
        });
    }

    // Only declared here because the body needs the complete Entity. `path` is null when binding
    // immediately and points to the saved path when deferred.
    static void Bind(Ref<U>& out, Object* o, const std::string& text, LoadContext& ctx,
                     const std::string* path = nullptr);
};

} // namespace engine

#include "engine/core/Entity.h"

namespace engine {

template <class U>
void FieldCodec<Ref<U>>::Bind(Ref<U>& out, Object* o, const std::string& text, LoadContext& ctx,
                              const std::string* path) {
    // `o` must not be null, since the error text below reads its dynamic type; both callers check
    // first.
    U* u = dynamic_cast<U*>(o);
    // If U is a component type and "#lamp" names an entity, the cast fails and the entity is asked
    // for its U. An Entity reference has no such fallback, so a component's id is an error there.
    if constexpr (!std::is_same_v<U, Entity>) {
        if (!u)
            if (auto* e = dynamic_cast<Entity*>(o)) u = e->GetComponent<U>();
    }
    if (!u) {
        std::string problem = "\"" + text + "\" is a " + ShortTypeName(typeid(*o)) + ", not a " +
                              std::string(TypeName<U>());
        if (path) throw LoadError(ctx.file(), *path, problem);
        ctx.Fail(problem);
    }
    out = Ref<U>(u);
}

// Enumerations (by name or number) and registered records.
void LoadEnum(int& out, std::type_index type, const nlohmann::json& j, LoadContext& ctx);
// Fills the record in place; `type` must be registered as a record and match what `out` points to.
void LoadRecord(void* out, std::type_index type, const nlohmann::json& j, LoadContext& ctx);

template <class T, class Enable>
void FieldCodec<T, Enable>::Load(T& out, const nlohmann::json& j, LoadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
        // LoadEnum works on int for every enum, so the value passes through a local and `out`
        // changes only if the load succeeds.
        int v = static_cast<int>(out);
        LoadEnum(v, std::type_index(typeid(T)), j, ctx);
        out = static_cast<T>(v);
    } else {
        LoadRecord(&out, std::type_index(typeid(T)), j, ctx);
    }
}

} // namespace engine
