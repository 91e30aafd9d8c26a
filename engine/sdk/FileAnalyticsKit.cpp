/*
 * Writes analytics events as one JSON object per line, appended to a file. Events sent before
 * Initialize wait in held_ and are written after the initialize line, in their order. The file is
 * opened by the first write, and after the first failure failed_ turns every later write into a
 * no-op, so a broken disk costs one warning and not the game.
 */
#include "engine/sdk/FileAnalyticsKit.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

namespace engine::sdk {

namespace {
// An indent of -1 keeps the object on one line, which the one-event-per-line format needs.
std::string Dump(const nlohmann::json& j) {
    // Names come from game data: bytes that are not UTF-8 are replaced, never thrown on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace

// Builds the path only and touches no disk. path_ reads folder_, so folder_ must be declared
// before it in the class.
FileAnalyticsKit::FileAnalyticsKit(std::string folder)
    : folder_(std::move(folder)),
      path_((std::filesystem::path(folder_) / "analytics.jsonl").string()) {}

void FileAnalyticsKit::Initialize() {
    initialized_ = true;
    Write(Dump({{"event", "initialize"}}));
    for (const auto& line : held_)
        Write(line);
    held_.clear();
    held_.shrink_to_fit();
}

void FileAnalyticsKit::ProgressionEvent(ProgressionStatus status, std::string_view name,
                                        std::optional<int> score) {
    nlohmann::json j = {
        {"event", "progression"}, {"status", ProgressionStatusName(status)}, {"name", name}};
    // Without a score the key is left out, not written as null.
    if (score) j["score"] = *score;
    Emit(Dump(j));
}

void FileAnalyticsKit::DesignEvent(std::string_view name, float value) {
    Emit(Dump({{"event", "design"}, {"name", name}, {"value", value}}));
}

void FileAnalyticsKit::Emit(std::string line) {
    if (!initialized_) {
        held_.push_back(std::move(line));
        return;
    }
    Write(line);
}

void FileAnalyticsKit::Write(const std::string& line) {
    if (failed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        // The error_code form reports failure without throwing, and a folder that already exists
        // is no error.
        std::filesystem::create_directories(folder_, ec);
        if (ec) {
            failed_ = true;
            Log::Warning("Analytics file " + path_ + ": cannot create its folder (" + ec.message() +
                         "); analytics events are not written");
            return;
        }
        // Append keeps the lines of earlier runs; binary keeps the line end a single '\n' on
        // Windows too.
        out_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            Log::Warning("Analytics file " + path_ +
                         ": cannot be opened for writing; analytics "
                         "events are not written");
            return;
        }
    }
    out_ << line << '\n';
    // Flushing each line hands it to the system at once, so a crash of the game loses no finished
    // event, and brings a write error out in time for the check below.
    out_.flush();
    if (!out_) {
        failed_ = true;
        Log::Warning("Analytics file " + path_ +
                     ": writing failed; analytics events are not written");
    }
}

} // namespace engine::sdk
