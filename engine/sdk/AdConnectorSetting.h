// The setting that picks the ad connector of a run: "none" (no advertisements) or "demo" (the
// stand-in ad card).
#pragma once

#include "engine/sdk/AdNetworkConnector.h"
#include "engine/sdk/DemoAdConnector.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine::sdk {

enum class AdConnectorKind { None, Demo };

// Accepts "none" and "demo" (any letter case); nothing else.
std::optional<AdConnectorKind> ParseAdConnectorKind(std::string_view text);
std::string_view AdConnectorKindName(AdConnectorKind kind);
std::unique_ptr<AdNetworkConnector> MakeAdConnector(AdConnectorKind kind, DemoAdSettings demo = {});

} // namespace engine::sdk
