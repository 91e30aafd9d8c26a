// Helpers shared by the UI tests: find entities by name in a spawned tree, compare rectangles.
#pragma once

#include "engine/core/Entity.h"
#include "engine/render/Rect.h"

#include <gtest/gtest.h>
#include <string_view>

namespace ui_test {

// Searches depth first, starting with the root itself. When names repeat, the first match in child
// order wins; null means no match.
inline engine::Entity* Find(engine::Entity& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (engine::Entity* c : root.children())
        if (engine::Entity* e = Find(*c, name)) return e;
    return nullptr;
}

// Throws instead of returning null, so a misspelt name or absent component stops the test with a
// message that names it.
template <class T>
T& Get(engine::Entity& root, std::string_view name) {
    engine::Entity* e = Find(root, name);
    if (!e) throw std::runtime_error("no entity named " + std::string(name));
    T* t = e->GetComponent<T>();
    if (!t) throw std::runtime_error("no such component on " + std::string(name));
    return *t;
}

// The tolerance is absolute and applies to each field separately, so one failing field does not
// hide the others.
inline void ExpectRectNear(const engine::Rect& a, const engine::Rect& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << "x";
    EXPECT_NEAR(a.y, b.y, tol) << "y";
    EXPECT_NEAR(a.width, b.width, tol) << "width";
    EXPECT_NEAR(a.height, b.height, tol) << "height";
}

} // namespace ui_test
