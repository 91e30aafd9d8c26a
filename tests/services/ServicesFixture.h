// A headless world with an in-memory preference store and the recorder backends, for the
// facade tests.
#pragma once

#include "tests/support/GameWorldTest.h"

#include <string>
#include <vector>

namespace services_test {

class ServicesTest : public testing_support::GameWorldTest {
protected:
    template <class T>
    T& AddOn(const std::string& entityName) {
        return world().CreateEntity(entityName).AddComponent<T>();
    }

    // Info lines that start with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : log().lines())
            if (l.level == engine::LogLevel::Info && l.text.rfind(prefix, 0) == 0)
                out.push_back(l.text);
        return out;
    }
};

} // namespace services_test
