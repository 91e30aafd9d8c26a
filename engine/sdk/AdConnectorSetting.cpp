/*
 * Turns a setting's text into a connector kind and a kind into a connector object. The table
 * kBuilt, fixed when compiling, decides which kinds exist, so parsing can accept a name that
 * MakeAdConnector then refuses.
 */
#include "engine/sdk/AdConnectorSetting.h"

#include "engine/core/Errors.h"
#include "engine/sdk/NullAdConnector.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::sdk {

std::optional<AdConnectorKind> ParseAdConnectorKind(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, so each character passes through unsigned
    // char. Spaces are not trimmed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "none") return AdConnectorKind::None;
    if (lower == "demo") return AdConnectorKind::Demo;
    return std::nullopt;
}

std::string_view AdConnectorKindName(AdConnectorKind kind) {
    return kind == AdConnectorKind::Demo ? "demo" : "none";
}

namespace {
// None stands outside the switch, so the table is never empty.
constexpr AdConnectorKind kBuilt[] = {
    AdConnectorKind::None,
#if HEROGATE_HAS_DEMO_ADS
    AdConnectorKind::Demo,
#endif
};
} // namespace

std::span<const AdConnectorKind> BuiltAdConnectors() {
    // The span points at a constant with static lifetime, so callers may keep it.
    return kBuilt;
}

bool IsBuilt(AdConnectorKind kind) {
    return std::find(std::begin(kBuilt), std::end(kBuilt), kind) != std::end(kBuilt);
}

std::unique_ptr<AdNetworkConnector> MakeAdConnector(AdConnectorKind kind, DemoAdSettings demo) {
    if (!IsBuilt(kind))
        throw InvalidOperationError("This build has no " + std::string(AdConnectorKindName(kind)) +
                                    " ad connector (see the CMake switch HEROGATE_ADS_DEMO)");
#if HEROGATE_HAS_DEMO_ADS
    if (kind == AdConnectorKind::Demo) return std::make_unique<DemoAdConnector>(demo);
#else
    (void)demo;
#endif
    // Only None gets here, as the check above has thrown for a kind left out.
    return std::make_unique<NullAdConnector>();
}

} // namespace engine::sdk
