// Records a run as it is played: the input system's outside events with their frames, the
// frame deltas that differ from the usual one, a state digest every second of frames and at the
// end. Install it before the first frame; Save() when the run is over.
#pragma once

#include "app/ReplayFile.h"

namespace engine {
class World;
}

namespace app {

class RunRecorder {
public:
    // Frames between two digests in the file.
    static constexpr uint64_t kCheckEvery = 60;

    // `start` holds what the run starts from (seed, options, screen, stored preferences).
    RunRecorder(engine::World& world, ReplayFile start);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void BeforeFrame(float delta);
    void AfterFrame();
    // Closes the recording at the world's current frame and writes it; throws ReplayFileError.
    void Save(const std::string& path);

    const ReplayFile& file() const { return file_; }

private:
    engine::World& world_;
    ReplayFile file_;
};

// Runs one frame of `world`, recording it when `recorder` is set.
void RunFrame(engine::World& world, float delta, RunRecorder* recorder);

} // namespace app
