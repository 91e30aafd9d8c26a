// A scratch folder for a preference store, with the paths as the store takes them.
#pragma once

#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <iterator>
#include <string>

namespace prefs_test {

class TempFolder {
public:
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Store() const { return File("prefs.sqlite"); }

private:
    testing_support::ScratchFolder scratch_{"prefs"};
    std::string path_ = scratch_.path().string();
};

inline std::string ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace prefs_test
