#include "engine/core/StaticReset.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
struct Entry {
    void* object;
    StaticResets::ResetFn reset;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}
bool g_running = false;
} // namespace

void StaticResets::Register(void* object, ResetFn reset) {
    Entries().push_back({object, reset});
}

void StaticResets::Unregister(void* object) {
    auto& entries = Entries();
    auto it = std::find_if(entries.begin(), entries.end(),
                           [object](const Entry& e) { return e.object == object; });
    if (it == entries.end()) return;
    // A reset may drop the last owner of something holding a static; the walk goes on by index.
    if (g_running)
        it->object = nullptr;
    else
        entries.erase(it);
}

void StaticResets::RunAll() {
    auto& entries = Entries();
    g_running = true;
    // By index: a reset that touches a function-local static for the first time adds to the list.
    for (size_t i = 0; i < entries.size(); ++i)
        if (void* object = entries[i].object) entries[i].reset(object);
    g_running = false;
    std::erase_if(entries, [](const Entry& e) { return e.object == nullptr; });
}

size_t StaticResets::Count() {
    return Entries().size();
}

} // namespace engine
