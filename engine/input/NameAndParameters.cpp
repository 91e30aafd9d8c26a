/*
 * Turns text such as "a(x=1,y=2),b" into names with key=value parameters. The list parser cuts the
 * text at commas outside parentheses and hands each piece to ParseOne, which splits it into a name
 * and its pairs; the single-entry parser runs the list parser and insists on one result. Parse
 * errors go through Malformed, which quotes the whole text rather than the piece at fault.
 */
#include "engine/input/NameAndParameters.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

namespace engine {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void Malformed(std::string_view text, const std::string& problem) {
    throw std::invalid_argument("malformed \"" + std::string(text) + "\": " + problem);
}

NameAndParameters ParseOne(std::string_view whole, std::string_view item) {
    NameAndParameters out;
    item = Trim(item);
    // Without a '(' this is npos, and substr(0, npos) below then takes the whole item as the name.
    size_t open = item.find('(');
    std::string_view name = Trim(item.substr(0, open));
    if (name.empty()) Malformed(whole, "an entry has no name");
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            Malformed(whole, "unexpected '" + std::string(1, c) + "' in a name");
    out.name = std::string(name);
    if (open == std::string_view::npos) return out;
    // The item is trimmed, so its last character has to close the list; "a(x=1)b" is refused here.
    if (item.back() != ')') Malformed(whole, "missing ')'");
    // Drops the name, the '(' and the final ')': for "a(x=1)", open is 1 and the size 6, so 3
    // characters, "x=1", remain.
    std::string_view params = item.substr(open + 1, item.size() - open - 2);
    if (params.find_first_of("()") != std::string_view::npos)
        Malformed(whole, "unbalanced parentheses");
    while (!Trim(params).empty()) {
        size_t comma = params.find(',');
        std::string_view p = Trim(params.substr(0, comma));
        size_t eq = p.find('=');
        if (eq == std::string_view::npos || Trim(p.substr(0, eq)).empty())
            Malformed(whole, "parameters are key=value");
        out.parameters.push_back(
            {std::string(Trim(p.substr(0, eq))), std::string(Trim(p.substr(eq + 1)))});
        if (comma == std::string_view::npos) break;
        params.remove_prefix(comma + 1);
        if (Trim(params).empty()) Malformed(whole, "a trailing ','");
    }
    return out;
}
} // namespace

const std::string* NameAndParameters::Find(std::string_view key) const {
    // Duplicate keys are kept by the parser, and the first one wins here.
    for (const auto& p : parameters)
        if (p.key == key) return &p.value;
    return nullptr;
}

float NameAndParameters::Number(std::string_view key, float fallback) const {
    const std::string* v = Find(key);
    if (!v) return fallback;
    if (*v == "true") return 1;
    if (*v == "false") return 0;
    float f = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), f);
    // The end check refuses a number followed by anything else, such as "1.5s".
    if (ec != std::errc() || end != v->data() + v->size())
        throw std::invalid_argument("parameter " + std::string(key) + " of " + name +
                                    " is not a number: \"" + *v + "\"");
    return f;
}

std::vector<NameAndParameters> ParseNameAndParametersList(std::string_view text) {
    std::vector<NameAndParameters> out;
    if (Trim(text).empty()) return out;
    // Split on commas outside parentheses.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A made-up comma past the end flushes the last entry, so "a,b" needs no extra step after
        // the loop. It also makes "a," yield an empty second entry, which ParseOne rejects.
        char c = i < text.size() ? text[i] : ',';
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) Malformed(text, "unbalanced parentheses");
        if (c == ',' && depth == 0) {
            out.push_back(ParseOne(text, text.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (depth != 0) Malformed(text, "unbalanced parentheses");
    return out;
}

NameAndParameters ParseNameAndParameters(std::string_view text) {
    auto list = ParseNameAndParametersList(text);
    if (list.size() != 1) Malformed(text, "expected one name");
    return std::move(list.front());
}

} // namespace engine
