/*
 * Compares and globs control names, measures values, and builds and searches the tree of controls
 * under a device. Exact lookups go through IsNamed, so a control answers to its aliases as well as
 * its name, and FindDescendant walks a slash-separated path one FindChild at a time. The building
 * methods return a reference so that a layout can be written as a chain: AddChild returns the new
 * child, the others the control itself.
 */
#include "engine/input/InputControl.h"

#include "engine/core/Errors.h"
#include "engine/input/InputDevice.h"

#include <cctype>

namespace engine {

const char* InputValueTypeName(InputValueType type) {
    switch (type) {
    case InputValueType::Float:
        return "float";
    case InputValueType::Vector2:
        return "Vector2";
    case InputValueType::Vector3:
        return "Vector3";
    case InputValueType::Quaternion:
        return "Quaternion";
    }
    return "?";
}

float InputMagnitude(const Vec4& v, InputValueType type) {
    switch (type) {
    case InputValueType::Float:
        return v.x < 0 ? -v.x : v.x;
    case InputValueType::Vector2:
        return glm::length(Vec2(v));
    case InputValueType::Vector3:
        return glm::length(Vec3(v));
    case InputValueType::Quaternion:
        return glm::length(v);
    }
    return 0;
}

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which non-ASCII bytes can be.
bool InputNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// For "left*k" and "leftkick" the star first matches nothing and k takes the first k. The pattern
// then runs out too early, so the star grows one character at a time until k meets the last one.
bool InputNameMatches(std::string_view pattern, std::string_view name) {
    // Iterative glob with backtracking to the last '*'.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() && same(pattern[p], name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars may remain, each matching an empty run.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

InputControl::InputControl(InputDevice& device, InputControl* parent, std::string name,
                           std::string layout, InputValueType type)
    : device_(&device), parent_(parent), name_(std::move(name)), layout_(std::move(layout)),
      type_(type) {}

// Goes one way: a Key counts as a Button, but asking a Button for "Key" yields false.
bool InputControl::IsLayout(std::string_view layout) const {
    if (InputNameEquals(layout, layout_)) return true;
    if (InputNameEquals(layout, "Button")) return InputNameEquals(layout_, "Key");
    if (InputNameEquals(layout, "Vector2"))
        return InputNameEquals(layout_, "Stick") || InputNameEquals(layout_, "Dpad");
    return false;
}

bool InputControl::IsNamed(std::string_view name) const {
    if (InputNameEquals(name_, name)) return true;
    for (const auto& a : aliases_)
        if (InputNameEquals(a, name)) return true;
    return false;
}

bool InputControl::NameMatches(std::string_view pattern) const {
    if (InputNameMatches(pattern, name_)) return true;
    for (const auto& a : aliases_)
        if (InputNameMatches(pattern, a)) return true;
    return false;
}

// When two children share a name or alias, the one added first wins.
InputControl* InputControl::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->IsNamed(name)) return c.get();
    return nullptr;
}

InputControl& InputControl::Child(std::string_view name) const {
    InputControl* c = FindChild(name);
    if (!c)
        throw ArgumentOutOfRangeError("Input control \"" + path() + "\" has no child \"" +
                                      std::string(name) + "\"");
    return *c;
}

// An empty path returns this control, so "up/" finds the same child as "up"; an unmatched segment
// ends the walk with null.
InputControl* InputControl::FindDescendant(std::string_view relativePath) const {
    const InputControl* at = this;
    while (!relativePath.empty()) {
        size_t slash = relativePath.find('/');
        std::string_view segment = relativePath.substr(0, slash);
        at = at->FindChild(segment);
        if (!at) return nullptr;
        relativePath =
            slash == std::string_view::npos ? std::string_view() : relativePath.substr(slash + 1);
    }
    // The cast is needed because the walk may end at this control itself, which is const here.
    return const_cast<InputControl*>(at);
}

bool InputControl::HasUsage(std::string_view usage) const {
    for (const auto& u : usages_)
        if (InputNameEquals(u, usage)) return true;
    return false;
}

// Built from the leaf upward by prepending each ancestor. The device name goes on last, since a
// top-level control has a null parent.
std::string InputControl::path() const {
    std::string p = "/" + name_;
    for (const InputControl* c = parent_; c; c = c->parent_)
        p = "/" + c->name_ + p;
    return "/" + device_->name() + p;
}

InputControl& InputControl::AddChild(std::string name, std::string layout, InputValueType type,
                                     ControlDerivation derivation) {
    // Children are held by pointer, so references to them stay valid when this vector grows.
    children_.push_back(
        std::make_unique<InputControl>(*device_, this, std::move(name), std::move(layout), type));
    InputControl& c = *children_.back();
    c.derivation_ = derivation;
    device_->Adopt(c);
    return c;
}

InputControl& InputControl::AddUsage(std::string usage) {
    usages_.push_back(std::move(usage));
    return *this;
}

InputControl& InputControl::AddAlias(std::string alias) {
    aliases_.push_back(std::move(alias));
    return *this;
}

InputControl& InputControl::SetAccumulates(bool value) {
    accumulates_ = value;
    return *this;
}

InputControl& InputControl::SetComposedFromChildren(bool value) {
    composed_ = value;
    return *this;
}

} // namespace engine
