#include "engine/sdk/AdConnectorSetting.h"

#include "engine/sdk/NullAdConnector.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::sdk {

std::optional<AdConnectorKind> ParseAdConnectorKind(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "none") return AdConnectorKind::None;
    if (lower == "demo") return AdConnectorKind::Demo;
    return std::nullopt;
}

std::string_view AdConnectorKindName(AdConnectorKind kind) {
    return kind == AdConnectorKind::Demo ? "demo" : "none";
}

std::unique_ptr<AdNetworkConnector> MakeAdConnector(AdConnectorKind kind, DemoAdSettings demo) {
    if (kind == AdConnectorKind::Demo) return std::make_unique<DemoAdConnector>(demo);
    return std::make_unique<NullAdConnector>();
}

} // namespace engine::sdk
