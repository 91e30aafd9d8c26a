/*
 * Checks an address, records it and passes it to the opener if one is installed.
 */
#include "engine/sdk/Links.h"

#include "engine/core/Log.h"

namespace engine::sdk {

bool Links::IsWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false; // no spaces or control bytes
    return true;
}

bool Links::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Not opening \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // Recorded before the opener runs, so opened() also lists addresses whose opener returned
    // false.
    opened_.push_back(url);
    return opener ? opener(url) : true;
}

} // namespace engine::sdk
