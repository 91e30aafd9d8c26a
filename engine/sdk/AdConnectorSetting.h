// The setting that picks the ad connector of a run: "none" (no advertisements) or "demo" (the
// stand-in ad card). "none" is in every build; the CMake switch HEROGATE_ADS_DEMO compiles in
// the demo connector.
#pragma once

#include "engine/sdk/AdNetworkConnector.h"
#include "engine/sdk/DemoAdConnector.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace engine::sdk {

enum class AdConnectorKind { None, Demo };

// Accepts "none" and "demo" (any letter case); nothing else.
std::optional<AdConnectorKind> ParseAdConnectorKind(std::string_view text);
std::string_view AdConnectorKindName(AdConnectorKind kind);
// The connectors compiled into this build, "none" first.
std::span<const AdConnectorKind> BuiltAdConnectors();
bool IsBuilt(AdConnectorKind kind);
// Throws InvalidOperationError for a connector this build leaves out.
std::unique_ptr<AdNetworkConnector> MakeAdConnector(AdConnectorKind kind, DemoAdSettings demo = {});

} // namespace engine::sdk
