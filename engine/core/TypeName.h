// Readable, demangled type names for messages.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string Demangle(const char* mangled);

// The class name without namespaces, e.g. "EnemyPooling_SO".
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

} // namespace engine
