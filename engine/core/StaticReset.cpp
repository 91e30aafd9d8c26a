#include "engine/core/StaticReset.h"

#include <vector>

namespace engine {

namespace {
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

void StaticResets::Register(void (*reset)()) {
    Resets().push_back(reset);
}

void StaticResets::RunAll() {
    for (auto* r : Resets())
        r();
}

} // namespace engine
