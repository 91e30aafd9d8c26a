// Processor, interaction and composite strings of an action asset: "name(key=value,...),name2".
// Parsed once at load; the parsed form is kept beside the original text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NamedParameter {
    std::string key;
    std::string value;
};

struct NameAndParameters {
    std::string name;
    std::vector<NamedParameter> parameters;

    const std::string* Find(std::string_view key) const;
    // A parameter as a number (or `fallback` when absent). Throws std::invalid_argument when
    // the value is not a number or a boolean.
    float Number(std::string_view key, float fallback) const;
};

// Parses a comma-separated list; an empty string gives an empty list. Throws
// std::invalid_argument with the problem on malformed text.
std::vector<NameAndParameters> ParseNameAndParametersList(std::string_view text);
// Exactly one entry (a composite's path, say).
NameAndParameters ParseNameAndParameters(std::string_view text);

} // namespace engine
