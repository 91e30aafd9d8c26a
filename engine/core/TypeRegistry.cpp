/*
 * Stores type descriptions and answers lookups by name, C++ type or inheritance. Register adds a
 * record through Add, then fills its fields, methods and bases through the returned reference.
 * Member lookups climb the bases by asking the registry for each one, so a base takes part only
 * once it is registered itself.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Entity.h"

namespace engine {

std::string UnqualifiedName(const char* qualified) {
    std::string s(qualified);
    size_t cut = s.rfind("::");
    // "My::Characters::Enemy::Enemy" becomes "Enemy"; a name without "::" is kept whole.
    return cut == std::string::npos ? s : s.substr(cut + 2);
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    // Held by pointer so that growth of types_ leaves the maps' pointers and the returned
    // reference valid.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
    const TypeInfo& stored = *types_.back();
    // The name's characters live as long as the record (it never moves): a key that stays.
    byName_.emplace(std::string_view(stored.name), &stored);
    byType_.emplace(stored.type, &stored);
    return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::FindField(std::string_view field, const TypeInfo** owner) const {
    for (const auto& f : fields)
        if (f.name == field) {
            // Reports the declaring type, not the one asked: a field's load expects an object
            // pointer of that type.
            if (owner) *owner = this;
            return &f;
        }
    // Depth first in the order the bases were listed, so a derived field hides a base's field of
    // the same name.
    for (auto b : bases)
        if (const TypeInfo* base = TypeRegistry::Get().Find(b))
            if (const FieldInfo* f = base->FindField(field, owner)) return f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method, const TypeInfo** owner) const {
    for (const auto& m : methods)
        if (m.name == method) {
            if (owner) *owner = this;
            return &m;
        }
    for (auto b : bases)
        if (const TypeInfo* base = TypeRegistry::Get().Find(b))
            if (const MethodInfo* m = base->FindMethod(method, owner)) return m;
    return nullptr;
}

bool TypeInfo::IsA(std::type_index other) const {
    if (type == other) return true;
    // A base is compared through its own record, so an unregistered one never matches, even when
    // it equals the type asked for.
    for (auto b : bases)
        if (const TypeInfo* base = TypeRegistry::Get().Find(b))
            if (base->IsA(other)) return true;
    return false;
}

void TypeRegistry::RegisterEnum(std::type_index type, const char* qualifiedName,
                                std::vector<std::string> names) {
    auto& enums = Get().enums_;
    if (!enums.count(type)) enums.emplace(type, EnumInfo{qualifiedName, std::move(names)});
}

const std::vector<std::string>* TypeRegistry::EnumNames(std::type_index type) {
    const auto& enums = Get().enums_;
    auto it = enums.find(type);
    // Map nodes do not move, so the pointer survives later enum registrations.
    return it == enums.end() ? nullptr : &it->second.names;
}

bool TypeRegistry::IsRegistered(std::string_view qualifiedName) const {
    for (const auto& t : types_)
        if (t->qualifiedName == qualifiedName) return true;
    for (const auto& [type, e] : enums_)
        if (e.qualifiedName == qualifiedName) return true;
    return false;
}

} // namespace engine

// Entities are targets of authored event bindings too.
HG_ABSTRACT(engine::Entity) {
    // The abstract kind leaves create empty, so this record cannot build an Entity.
    t.Method("SetActive", &engine::Entity::SetActive);
}
