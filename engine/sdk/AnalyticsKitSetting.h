// The analytics kit of a build. The CMake switch HEROGATE_ANALYTICS_FILE compiles in the kit that
// writes a file in the data folder ("file"); without it the build has only "none".
#pragma once

#include "engine/sdk/AnalyticsKit.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::sdk {

// "file" or "none".
std::string_view BuiltAnalyticsKit();
// The build's kit; the file kit writes in `dataFolder`.
std::unique_ptr<AnalyticsKit> MakeAnalyticsKit(const std::string& dataFolder);

} // namespace engine::sdk
