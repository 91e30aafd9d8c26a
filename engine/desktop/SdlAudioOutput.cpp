/*
 * Keeps SDL's audio queue topped up with the mixer's output. Pump() measures what the device has
 * left, then renders, converts and queues fixed-size chunks until the target is reached, reusing
 * two buffers sized in the constructor. Pausing stops that loop and empties the queue, so sound
 * resumes with freshly mixed frames.
 */
#include "engine/desktop/SdlAudioOutput.h"

#include "engine/desktop/DesktopError.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

SdlAudioOutput::SdlAudioOutput(audio::AudioSystem& audio, const AudioOutputSettings& settings)
    : audio_(audio) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw DesktopError(std::string("no audio: ") + SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = audio.mixer().sampleRate();
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the hardware takes, and the disk driver's file
    // holds exactly this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    // The destructor does not run when a constructor throws, so the subsystem is released here.
    // The reason is copied first, before another SDL call can change it.
    if (device_ == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw DesktopError("cannot open an audio device: " + why);
    }
    rate_ = have.freq;
    const int chunk = std::max(32, settings.chunkFrames);
    // At 48000 Hz, 0.07 seconds gives 3360 frames. Pump() adds whole chunks, so from an empty
    // queue 256-frame chunks reach 3584.
    target_ = static_cast<size_t>(std::ceil(std::max(0.01f, settings.latencySeconds) * rate_));
    mix_.resize(static_cast<size_t>(chunk));
    pcm_.resize(static_cast<size_t>(chunk));
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::Driver() {
    const char* d = SDL_GetCurrentAudioDriver();
    return d ? d : "";
}

size_t SdlAudioOutput::queuedFrames() const {
    return SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
}

void SdlAudioOutput::Pump() {
    if (paused_) return;
    size_t ahead = queuedFrames();
    while (ahead < target_) {
        audio_.Render(mix_.data(), mix_.size());
        // Clamping comes before scaling: a peak of 1.5 becomes 32767, where 49151 would not fit 16
        // bits.
        for (size_t i = 0; i < mix_.size(); ++i)
            pcm_[i] =
                static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
        if (SDL_QueueAudio(device_, pcm_.data(),
                           static_cast<Uint32>(pcm_.size() * sizeof(int16_t))) != 0)
            return;
        // Counted only once SDL accepts the chunk.
        ahead += pcm_.size();
        queued_ += pcm_.size();
    }
}

void SdlAudioOutput::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    audio_.SetMuted(paused);
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    // What was mixed ahead belongs to the moment before: it is not played on return.
    if (paused) SDL_ClearQueuedAudio(device_);
}

} // namespace engine::desktop
