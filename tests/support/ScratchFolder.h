// A fresh folder of the test's own under the system's temp folder, removed with everything in it
// when this object goes. Its name carries the process and a random tail, so tests, test programs
// and checkouts running at the same time never share one. Header only: the benchmarks that play
// a headless game use it too, without the test framework.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support {

class ScratchFolder {
public:
    // `what` goes into the folder's name, to tell the leftovers of a crashed run apart.
    explicit ScratchFolder(const std::string& what = "scratch") {
        std::string pattern = (std::filesystem::temp_directory_path() /
                               ("herogate-" + what + "-" + std::to_string(::getpid()) + "-XXXXXX"))
                                  .string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a scratch folder at " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // `name` inside the folder, not made: for what a test lets the program create.
    std::filesystem::path Sub(const std::string& name) const { return path_ / name; }
    // Writes `text` to `name` inside the folder, making the folders on its way.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + file.string());
        return file;
    }

private:
    std::filesystem::path path_;
};

} // namespace testing_support
