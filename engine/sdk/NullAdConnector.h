// The connector for builds without advertisements: offers no show operation and never reports
// a load, so every interstitial request of the game continues at once.
#pragma once

#include "engine/sdk/AdNetworkConnector.h"

namespace engine::sdk {

class NullAdConnector final : public AdNetworkConnector {
public:
    std::string_view name() const override { return "None"; }

protected:
    AdShowActions OnConnect() override { return {}; }
};

} // namespace engine::sdk
