// Which platform the program was built for. The outside kits behave differently on some of
// them (tracking consent exists only on Apple's mobile platform).
#pragma once

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine::sdk {

enum class TargetPlatform { Desktop, AppleMobile, Android };

constexpr TargetPlatform BuildPlatform() {
#if defined(__ANDROID__)
    return TargetPlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return TargetPlatform::AppleMobile;
#else
    return TargetPlatform::Desktop;
#endif
}

} // namespace engine::sdk
