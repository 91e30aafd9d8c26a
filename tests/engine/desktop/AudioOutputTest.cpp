// The mix on SDL's audio device, heard through the `disk` driver's file: the device gets the
// mixer's samples one for one, and nothing while the program is away.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synthesizer.h"
#include "engine/desktop/SdlAudioOutput.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace engine::audio;
using engine::desktop::SdlAudioOutput;

// SDL takes its audio driver and the disk driver's file name from the environment, so both must be
// set before a test builds its SdlAudioOutput.
class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    // The environment belongs to the whole process, so it is cleared here to keep later tests in
    // the same program off the disk driver.
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    // Reads the file as 16-bit samples in the machine's own byte order. The halving drops an odd
    // last byte: 5 bytes give 2 samples. A file that cannot be opened gives an empty vector.
    std::vector<int16_t> Written() {
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Pumps once a few milliseconds for `seconds` of real time.
    static void PumpFor(SdlAudioOutput& out, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            out.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Must stay declared before file_, which is built from it: members are initialised in the
    // order of their declaration.
    testing_support::ScratchFolder scratch_{"audio"};
    const std::filesystem::path file_ = scratch_.Sub("out.raw");
};

std::shared_ptr<const SoundBuffer> Chirp() {
    SynthTone t;
    t.waveform = Waveform::Triangle;
    t.frequency = 300;
    t.endFrequency = 1200;
    t.duration = 0.15f;
    t.envelope = Envelope{0.01f, 0.05f, 0.6f, 0.05f};
    return std::make_shared<const SoundBuffer>(Synthesizer::Render({t}, 0.7f));
}

TEST_F(DiskAudio, TheDeviceGetsTheMixSampleForSample) {
    AudioSystem audio;
    auto chirp = Chirp();
    {
        // Mixed a whole second ahead, so a busy machine cannot starve the device mid-sound.
        SdlAudioOutput out(audio, {1.0f, 256});
        ASSERT_EQ(SdlAudioOutput::Driver(), "disk");
        EXPECT_EQ(out.sampleRate(), audio.mixer().sampleRate());
        PlayRequest r;
        r.buffer = chirp;
        audio.mixer().Play(r);
        PumpFor(out, 0.5);
        EXPECT_GT(out.framesQueued(), chirp->frames());
    }
    // The 16-bit value expected for a sample: 0.5 becomes 16383.5, which lround takes away from
    // zero to 16384.
    auto pcm = [&](size_t i) {
        return static_cast<int>(std::lround(chirp->samples[i] * 32767.0f));
    };
    // The output's scope has closed by now, so the file is read after the device object is gone.
    const std::vector<int16_t> written = Written();
    // The chirp fades in: line its first sample that rounds to more than 0 up with the file's.
    size_t lead = 0;
    while (pcm(lead) == 0)
        ++lead;
    size_t start = 0;
    while (start < written.size() && written[start] == 0)
        ++start;
    // Keeps the unsigned subtraction from wrapping. With lead 3 and the first sound at 1003, the
    // chirp begins at 1000.
    ASSERT_GE(start, lead);
    start -= lead;
    ASSERT_LT(start + chirp->frames(), written.size()) << "the chirp was not written whole";
    int worst = 0;
    for (size_t i = 0; i < chirp->frames(); ++i) {
        worst = std::max(worst, std::abs(written[start + i] - pcm(i)));
    }
    EXPECT_LE(worst, 1) << "off by more than rounding";
    for (size_t i = start + chirp->frames(); i < written.size(); ++i)
        ASSERT_LE(std::abs(written[i]), 1) << "sound after the chirp at " << i;
}

TEST_F(DiskAudio, PausedTheMixIsMutedAndNothingIsQueued) {
    AudioSystem audio;
    SdlAudioOutput out(audio, {0.1f, 256});
    out.Pump();
    // framesQueued is a running total that dropping the queue does not lower, whereas queuedFrames
    // is what still waits. An unchanged total after the next Pump therefore proves that nothing
    // was added while paused.
    const uint64_t before = out.framesQueued();
    EXPECT_GT(before, 0u);
    out.SetPaused(true);
    EXPECT_TRUE(audio.muted());
    EXPECT_EQ(out.queuedFrames(), 0u) << "what was mixed ahead is dropped";
    out.Pump();
    EXPECT_EQ(out.framesQueued(), before);
    out.SetPaused(false);
    EXPECT_FALSE(audio.muted());
    out.Pump();
    EXPECT_GT(out.framesQueued(), before);
}

} // namespace
