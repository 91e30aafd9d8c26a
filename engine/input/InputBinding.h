// One binding of an action map, as authored: a control path (or a composite's kind), the
// action it feeds, its control-scheme groups, and its processors and interactions (the text
// and the parsed form). Parts of a composite follow their composite directly.
#pragma once

#include "engine/input/NameAndParameters.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups; // binding groups separated by ';' (an empty entry names no group)
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    std::vector<NameAndParameters> parsedProcessors;
    std::vector<NameAndParameters> parsedInteractions;

    // True when `group` is one of the binding's groups (case-insensitive).
    bool InGroup(std::string_view group) const;
};

} // namespace engine
