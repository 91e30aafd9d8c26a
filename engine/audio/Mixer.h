// Mixer: a fixed set of voices, each playing one shared buffer with its own gain on one of two
// buses (effects, music), summed in mono through a soft limiter. Everything it needs is made
// when it is built: starting a voice, stealing one and rendering never allocate.
//
// Voice stealing: a free voice is taken first. A sound that already plays its `limit` voices
// takes over its own oldest one (a burst of one shot does not crowd out everything else);
// otherwise, with every voice busy, the oldest non-looping voice gives way. Looping voices
// (music) are never stolen.
//
// Buses can be switched off (the settings' sound and music switches) and the whole mix muted
// (the program in the background): voices on a silent bus go on advancing, so music switched
// back on resumes where it would be. Single-threaded: the caller renders on the game thread.
#pragma once

#include "engine/audio/SoftLimiter.h"
#include "engine/audio/SoundBuffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

enum class Bus { Effects, Music };

struct MixerOptions {
    int voices = 24;
    float ceiling = 0.9f;         // the limiter's ceiling, of full scale
    float releaseSeconds = 0.15f; // how fast the limiter lets go
    float effectsGain = 1.0f;
    float musicGain = 1.0f;
};

// Names one start of a voice; stale once that voice ended or was stolen.
struct VoiceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

struct PlayRequest {
    std::shared_ptr<const SoundBuffer> buffer;
    float gain = 1.0f;
    Bus bus = Bus::Effects;
    bool loop = false;
    // Voices that share a group count together against `limit` (0: no limit).
    const void* group = nullptr;
    int limit = 0;
};

class Mixer {
public:
    explicit Mixer(const MixerOptions& options = {}, int sampleRate = kSampleRate);

    // An empty handle when there is nothing to play.
    VoiceHandle Play(PlayRequest request);
    void Stop(VoiceHandle voice);
    void StopAll();
    // Stops every voice but `keep` (to hear one sound alone).
    void StopAllBut(VoiceHandle keep);
    // The newest voice playing `buffer`; empty when none does.
    VoiceHandle Find(const SoundBuffer* buffer) const;
    bool IsPlaying(VoiceHandle voice) const;

    // Overwrites `out` with the next `frames` mono samples, each within the limiter's ceiling.
    void Render(float* out, size_t frames);

    void SetBusEnabled(Bus bus, bool enabled) { busOn_[Index(bus)] = enabled; }
    bool busEnabled(Bus bus) const { return busOn_[Index(bus)]; }
    void SetBusGain(Bus bus, float gain) { busGain_[Index(bus)] = gain; }
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    int sampleRate() const { return sampleRate_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int activeVoices() const;
    // The buffer a started voice plays, or null once it has ended (for tests and tools).
    const SoundBuffer* BufferOf(VoiceHandle voice) const;
    uint64_t framesRendered() const { return framesRendered_; }
    uint64_t stolenCount() const { return stolen_; }
    const SoftLimiter& limiter() const { return limiter_; }

private:
    struct Voice {
        std::shared_ptr<const SoundBuffer> buffer;
        size_t position = 0;
        float gain = 1.0f;
        Bus bus = Bus::Effects;
        bool loop = false;
        const void* group = nullptr;
        uint64_t started = 0; // start order, for picking the oldest
        uint32_t generation = 1;
        bool active = false;
    };
    static size_t Index(Bus bus) { return bus == Bus::Music ? 1 : 0; }
    Voice* Pick(const PlayRequest& request);
    void End(Voice& v);

    std::vector<Voice> voices_;
    SoftLimiter limiter_;
    int sampleRate_;
    bool busOn_[2] = {true, true};
    float busGain_[2] = {1.0f, 1.0f};
    bool muted_ = false;
    uint64_t starts_ = 0;
    uint64_t framesRendered_ = 0;
    uint64_t stolen_ = 0;
};

} // namespace engine::audio
