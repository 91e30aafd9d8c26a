// Field reflection: each component, asset, record and enum type describes its constructor and
// its authored fields once, next to the type, so loading templates and assets is table-driven.
//
//   // at global scope in the type's .cpp:
//   HG_COMPONENT(My::Characters::Enemy::Enemy) {
//       t.Field("attackRange", &Enemy::attackRange);
//       t.Method("Die", &Enemy::Die);           // callable from authored event bindings
//   }
//   HG_ABSTRACT(EnemyHealthBase) { ... }        // fields inherited by derived types
//   HG_COMPONENT(SimpleEnemyHealth) { t.Base<EnemyHealthBase>(); ... }
//   HG_ASSET(GlobalEvent) { ... }
//   HG_RECORD(Settings) { t.Field("quantity", &Settings::quantity); }   // nested plain data
//   HG_ENUM(MoveType, "Linear", "PingPong");   // names of the values 0, 1, ...
//
// Classes with private authored fields declare HG_REFLECTED(Type) inside.
//
// A description registers nothing by itself. Each folder lists its types in its RegisterTypes()
// (enemies/RegisterTypes.cpp, engine/ui/RegisterTypes.cpp, ...); engine::RegisterEngineTypes()
// calls the engine modules' lists and RegisterGameTypes() the game folders', and main() calls
// that once, before anything loads. The list names each description by symbol, so a static link
// keeps every listed type. Registering twice does nothing, so tests may call any of them.
//
// Adding a type: describe it as above, then add one line to its folder's list (including the
// type's header there):
//   engine::RegisterType<My::Characters::Enemy::Enemy>();
// A listed type without a description fails to link, naming it; a described type that no list
// names is reported by the game's registration test, and at load as "unknown component type".
// A folder's first type brings its RegisterTypes.h/.cpp and a call in RegisterEngineTypes() or
// RegisterGameTypes(). Test programs register in tests/<folder>/TypesUnderTest.cpp; a test's own
// types by engine::RegisterType<T>() in its fixture.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class LoadContext;

enum class TypeKind { Component, Asset, Record, Abstract };

struct FieldInfo {
    std::string name;
    // `object` points at an instance of the type that declared the field.
    std::function<void(void* object, const nlohmann::json& value, LoadContext& ctx)> load;
};

// A bound call: made at load time with its argument parsed, run later on the target.
using BoundCall = std::function<void(void* object)>;

struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    std::function<BoundCall(const nlohmann::json* argument, LoadContext& ctx)> bind;
};

struct TypeInfo {
    std::string name;          // what JSON names it by: the last part of the qualified name
    std::string qualifiedName; // as its description spells it
    TypeKind kind = TypeKind::Record;
    std::type_index type = std::type_index(typeid(void));
    std::vector<std::type_index> bases;
    std::function<std::unique_ptr<Object>()> create; // components and assets
    std::function<void*(Object*)> fromObject;        // cast to this type
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Looks in this type, then its bases.
    const FieldInfo* FindField(std::string_view field, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(std::string_view method, const TypeInfo** owner = nullptr) const;
    bool IsA(std::type_index other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The most derived registered type of a live object.
    const TypeInfo* Of(const Object& object) const { return Find(std::type_index(typeid(object))); }
    TypeInfo& Add(TypeInfo info);

    // Called by the descriptions; a type already registered is left as it is.
    template <class T, class Describe>
    static void Register(TypeKind kind, const char* qualifiedName, Describe describe);
    static void RegisterEnum(std::type_index type, const char* qualifiedName,
                             std::vector<std::string> names);
    static const std::vector<std::string>* EnumNames(std::type_index type);

    // Whether a type or enum of this qualified name (as its description spells it) is registered.
    bool IsRegistered(std::string_view qualifiedName) const;
    // Registered types and enums.
    size_t size() const { return types_.size() + enums_.size(); }

private:
    struct EnumInfo {
        std::string qualifiedName;
        std::vector<std::string> names;
    };
    std::vector<std::unique_ptr<TypeInfo>> types_;
    // Every template built and every field looked up asks these: the first type registered
    // under a name or a C++ type answers (a linear walk compared type names one by one).
    std::unordered_map<std::string_view, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::map<std::type_index, EnumInfo> enums_;
};

// Names T to the descriptions' lookup; see RegisterType.
template <class T>
struct TypeTag {};

// Registers T from its description (HG_COMPONENT and the others, in T's .cpp). The call refers to
// the description's function, so a static link keeps it; a second call does nothing.
template <class T>
void RegisterType() {
    void DescribeType(TypeTag<T>); // defined by the description; without one, the link fails
    DescribeType(TypeTag<T>{});
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const char* name, M T::*member);

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.bases.push_back(std::type_index(typeid(B)));
        return *this;
    }

    // A method that authored event bindings may call: void() or void(Arg).
    TypeBuilder& Method(const char* name, void (T::*method)()) {
        MethodInfo m{name, false, [method](const nlohmann::json*, LoadContext&) -> BoundCall {
                         return [method](void* o) { (static_cast<T*>(o)->*method)(); };
                     }};
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class A>
    TypeBuilder& Method(const char* name, void (T::*method)(A));

private:
    TypeInfo& info_;
};

// Specialised by the registration macros; befriend it to expose private fields.
template <class T>
struct Reflection;

std::string UnqualifiedName(const char* qualified);

template <class T, class Describe>
void TypeRegistry::Register(TypeKind kind, const char* qualifiedName, Describe describe) {
    if (Get().Find(std::type_index(typeid(T)))) return;
    TypeInfo info;
    info.name = UnqualifiedName(qualifiedName);
    info.qualifiedName = qualifiedName;
    info.kind = kind;
    info.type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Object, T>) {
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            if (kind == TypeKind::Component || kind == TypeKind::Asset)
                info.create = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
    }
    TypeInfo& stored = Get().Add(std::move(info));
    TypeBuilder<T> builder(stored);
    describe(builder);
}

} // namespace engine

#define HG_REFLECTED(Type) friend struct ::engine::Reflection<Type>

// The function RegisterType<Type>() calls.
#define HG_DETAIL_DESCRIBE(Type)                                                                   \
    namespace engine {                                                                             \
    void DescribeType(TypeTag<::Type>);                                                            \
    }                                                                                              \
    void engine::DescribeType(TypeTag<::Type>)

#define HG_DETAIL_REGISTER(Type, Kind)                                                             \
    template <>                                                                                    \
    struct engine::Reflection<Type> {                                                              \
        static void Describe(::engine::TypeBuilder<Type>& t);                                      \
    };                                                                                             \
    HG_DETAIL_DESCRIBE(Type) {                                                                     \
        TypeRegistry::Register<::Type>(Kind, #Type, &Reflection<::Type>::Describe);                \
    }                                                                                              \
    void engine::Reflection<Type>::Describe([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

#define HG_COMPONENT(Type) HG_DETAIL_REGISTER(Type, ::engine::TypeKind::Component)
#define HG_ASSET(Type) HG_DETAIL_REGISTER(Type, ::engine::TypeKind::Asset)
#define HG_RECORD(Type) HG_DETAIL_REGISTER(Type, ::engine::TypeKind::Record)
#define HG_ABSTRACT(Type) HG_DETAIL_REGISTER(Type, ::engine::TypeKind::Abstract)

#define HG_ENUM(Type, ...)                                                                         \
    HG_DETAIL_DESCRIBE(Type) {                                                                     \
        TypeRegistry::RegisterEnum(std::type_index(typeid(::Type)), #Type, {__VA_ARGS__});         \
    }                                                                                              \
    static_assert(true)

#include "engine/core/FieldCodec.h"

namespace engine {

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::Field(const char* name, M T::*member) {
    FieldInfo f{name, [member](void* o, const nlohmann::json& v, LoadContext& ctx) {
                    FieldCodec<M>::Load(static_cast<T*>(o)->*member, v, ctx);
                }};
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class A>
TypeBuilder<T>& TypeBuilder<T>::Method(const char* name, void (T::*method)(A)) {
    using Arg = std::decay_t<A>;
    MethodInfo m{name, true, [method](const nlohmann::json* arg, LoadContext& ctx) -> BoundCall {
                     // Held by pointer: a "#id" argument is resolved after this returns.
                     auto value = std::make_shared<Arg>();
                     if (arg) FieldCodec<Arg>::Load(*value, *arg, ctx);
                     return [method, value](void* o) { (static_cast<T*>(o)->*method)(*value); };
                 }};
    info_.methods.push_back(std::move(m));
    return *this;
}

} // namespace engine
