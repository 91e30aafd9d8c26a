// Links: hands a web address to the system's browser. Headless worlds only record what was
// asked for; the desktop front end installs an opener. Only http and https addresses are passed
// on, so an authored address can never start a program or open a local file.
#pragma once

#include "engine/core/World.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

class Links : public WorldSystem {
public:
    static Links& Of(World& world) { return world.System<Links>(); }

    // False for an address that is not http(s), or when the opener fails.
    bool Open(const std::string& url);
    static bool IsWebAddress(const std::string& url);

    // Installed by the front end; none: addresses are only recorded.
    std::function<bool(const std::string&)> opener;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

} // namespace engine::sdk
