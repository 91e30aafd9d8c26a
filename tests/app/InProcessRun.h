// Runs the headless program in this process and catches what it prints.
#pragma once

#include "app/HeadlessRunner.h"

#include <array>
#include <cstdio>
#include <string>

namespace app_test {

struct Outcome {
    int code = -1;
    std::string out;
};

inline Outcome InProcess(const app::Options& options) {
    Outcome r;
    std::FILE* f = std::tmpfile();
    r.code = app::RunHeadless(options, f);
    std::rewind(f);
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), f))
        r.out.append(buf.data(), n);
    std::fclose(f);
    return r;
}

} // namespace app_test
