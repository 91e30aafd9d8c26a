// Analytics backend that appends one JSON line per event to `folder`/analytics.jsonl:
//   {"event":"progression","status":"start","name":"Level 1"}
//   {"event":"progression","status":"complete","name":"Level1","score":0}
//   {"event":"design","name":"Levels:Duration:1","value":12.0}
// An {"event":"initialize"} line marks each initialisation. Events sent before it are held
// and written right after it, as a real kit queues them. Every line is flushed when written, so
// a crash loses no finished line. A folder or file that cannot be written gives one warning
// naming the file and the problem; the game carries on without analytics.
#pragma once

#include "engine/sdk/AnalyticsKit.h"

#include <fstream>
#include <string>
#include <vector>

namespace engine::sdk {

class FileAnalyticsKit : public AnalyticsKit {
public:
    explicit FileAnalyticsKit(std::string folder);

    void Initialize() override;
    bool initialized() const override { return initialized_; }
    void ProgressionEvent(ProgressionStatus status, std::string_view name,
                          std::optional<int> score = std::nullopt) override;
    void DesignEvent(std::string_view name, float value) override;

    const std::string& path() const { return path_; }
    // False once writing failed.
    bool healthy() const { return !failed_; }

private:
    void Emit(std::string line);
    void Write(const std::string& line);

    std::string folder_;
    std::string path_;
    std::ofstream out_;
    std::vector<std::string> held_;
    bool initialized_ = false;
    bool failed_ = false;
};

} // namespace engine::sdk
