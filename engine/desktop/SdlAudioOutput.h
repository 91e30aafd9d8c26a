// SdlAudioOutput: the world's mix on SDL's audio device. The game thread mixes: once a frame,
// Pump() renders just enough to keep the device's queue `latencySeconds` ahead, so no audio
// callback thread shares the mixer and nothing needs a lock. Opened as 16-bit mono at the
// mixer's rate, which is also what SDL's `disk` driver writes to SDL_DISKAUDIOFILE (so a test
// can read what was played). Paused (and the mix muted) while the program is minimised or in
// the background.
#pragma once

#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::desktop {

struct AudioOutputSettings {
    float latencySeconds =
        0.07f; // mixed ahead of the device; a frame hitch shorter than this is not heard
    int chunkFrames = 256; // rendered per step
};

class SdlAudioOutput {
public:
    // Throws DesktopError with SDL's reason when no audio device opens. `audio` must outlive it.
    SdlAudioOutput(audio::AudioSystem& audio, const AudioOutputSettings& settings = {});
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Tops the device's queue up; call once a frame.
    void Pump();
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // The driver SDL plays on ("pulseaudio", "alsa", "disk", ...).
    static std::string Driver();
    int sampleRate() const { return rate_; }
    // Frames handed to the device so far.
    uint64_t framesQueued() const { return queued_; }
    size_t queuedFrames() const;

private:
    audio::AudioSystem& audio_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    size_t target_ = 0;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
    uint64_t queued_ = 0;
    bool paused_ = false;
};

} // namespace engine::desktop
