/*
 * Collects input events, odd frame deltas and periodic state hashes into one ReplayFile, stamped
 * with the world's frame count. RunFrame brackets world.Frame with BeforeFrame and AfterFrame, so
 * a delta carries the count from before the frame and a hash the count from after it. Save adds
 * the final count and hash, then writes the file.
 */
#include "app/RunRecorder.h"

#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace app {

RunRecorder::RunRecorder(engine::World& world, ReplayFile start)
    : world_(world), file_(std::move(start)) {
    file_.inputs.clear();
    file_.deltas.clear();
    file_.checks.clear();
    file_.inputs.reserve(4096);
    world_.System<engine::InputSystem>().SetRecorder([this](const engine::InputEventRecord& e) {
        file_.inputs.push_back({world_.time().frameCount, e});
    });
}

RunRecorder::~RunRecorder() {
    // The callback captures this, so it must be cleared before the recorder goes. The input system
    // is looked up again because it may be gone by now.
    if (auto* input = world_.FindSystem<engine::InputSystem>()) input->SetRecorder({});
}

void RunRecorder::BeforeFrame(float delta) {
    if (delta != file_.frameDelta) file_.deltas.push_back({world_.time().frameCount, delta});
}

void RunRecorder::AfterFrame() {
    const uint64_t frame = world_.time().frameCount;
    if (frame % kCheckEvery == 0) file_.checks.push_back({frame, engine::HashWorldState(world_)});
}

void RunRecorder::Save(const std::string& path) {
    file_.frames = world_.time().frameCount;
    file_.finalHash = engine::HashWorldState(world_);
    // Events queued after the last frame never reached the game.
    std::erase_if(file_.inputs, [&](const ReplayInput& in) { return in.frame >= file_.frames; });
    SaveReplayFile(file_, path);
}

void RunFrame(engine::World& world, float delta, RunRecorder* recorder) {
    if (recorder) recorder->BeforeFrame(delta);
    world.Frame(delta);
    if (recorder) recorder->AfterFrame();
}

} // namespace app
