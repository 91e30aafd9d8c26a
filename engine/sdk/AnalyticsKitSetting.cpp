/*
 * Picks the analytics kit when compiling, by one switch that also decides whether the file kit's
 * header is included.
 */
#include "engine/sdk/AnalyticsKitSetting.h"

#include "engine/sdk/NullAnalyticsKit.h"
#if HEROGATE_HAS_FILE_ANALYTICS
#include "engine/sdk/FileAnalyticsKit.h"
#endif

namespace engine::sdk {

std::string_view BuiltAnalyticsKit() {
    // Used as a value here, so the macro must be defined, as 0 when off.
    return HEROGATE_HAS_FILE_ANALYTICS ? "file" : "none";
}

std::unique_ptr<AnalyticsKit> MakeAnalyticsKit(const std::string& dataFolder) {
#if HEROGATE_HAS_FILE_ANALYTICS
    return std::make_unique<FileAnalyticsKit>(dataFolder);
#else
    (void)dataFolder;
    return std::make_unique<NullAnalyticsKit>();
#endif
}

} // namespace engine::sdk
