// Fuzzes the replay reader: any bytes either read or give a ReplayFileError. Each input is tried
// as it is and again with a correct closing digest, so mutations get past the digest check and
// reach the records. A file that reads must write back to text that reads the same.
#include "app/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The input without its closing "end" line (when it has one), closed with the right digest.
std::string Resealed(std::string_view bytes) {
    if (!bytes.empty() && bytes.back() == '\n') {
        const size_t lastStart = bytes.rfind('\n', bytes.size() - 2) + 1;
        if (bytes.substr(lastStart, 4) == "end ") bytes = bytes.substr(0, lastStart);
    }
    std::string body(bytes);
    if (!body.empty() && body.back() != '\n') body += '\n';
    return app::Seal(std::move(body));
}

void ReadAndRoundTrip(std::string_view bytes) {
    app::ReplayFile replay;
    try {
        replay = app::Parse(bytes, "fuzz.replay");
    } catch (const app::ReplayFileError&) {
        return;
    }
    const std::string written = app::Serialize(replay);
    std::string again;
    try {
        again = app::Serialize(app::Parse(written, "written.replay"));
    } catch (const app::ReplayFileError& e) {
        std::fprintf(stderr, "fuzz_replay: a file that read does not read once written: %s\n",
                     e.what());
        std::abort();
    }
    if (again != written) {
        std::fprintf(stderr, "fuzz_replay: writing what was read changes it\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadAndRoundTrip(bytes);
    ReadAndRoundTrip(Resealed(bytes));
    return 0;
}
