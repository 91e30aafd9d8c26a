/*
 * Walks the semicolon-separated groups text entry by entry; empty entries are skipped, so an empty
 * group name or an empty text yields false.
 */
#include "engine/input/InputBinding.h"

#include "engine/input/InputControl.h"

namespace engine {

bool InputBinding::InGroup(std::string_view group) const {
    std::string_view rest = groups;
    while (true) {
        size_t semi = rest.find(';');
        std::string_view g = rest.substr(0, semi);
        if (!g.empty() && InputNameEquals(g, group)) return true;
        if (semi == std::string_view::npos) return false;
        rest.remove_prefix(semi + 1);
    }
}

} // namespace engine
