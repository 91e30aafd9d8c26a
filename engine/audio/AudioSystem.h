// AudioSystem: the world's sound. Owns the mixer; the game starts effects and music on it and
// flips its switches; whoever outputs sound pulls samples with Render (the desktop front end
// each frame, tests directly). Headless runs have no output: nothing is pulled, voices stand
// still, and no device is ever opened. Sound never reads the game's random stream nor changes
// game state, so a run's state digest is the same with or without it.
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/MusicLoop.h"
#include "engine/audio/SoundEffect.h"
#include "engine/core/World.h"

#include <memory>

namespace engine::audio {

class MixerSettings;

class AudioSystem : public WorldSystem {
public:
    AudioSystem();

    static AudioSystem& Of(World& world) { return world.System<AudioSystem>(); }

    // Rebuilds the mixer to the settings (every voice stops); the switches stay as they are.
    void Configure(const MixerSettings& settings);

    // Starts an effect unless effects are switched off.
    VoiceHandle PlayEffect(SoundEffect& effect);
    // Starts the loop unless it is playing already; it sounds only while music is on.
    void PlayMusic(MusicLoop& music);
    void StopMusic();
    bool musicPlaying() const { return mixer_->IsPlaying(music_); }

    // The settings' switches, honoured at once: switching effects off also silences those
    // still ringing.
    void SetEffectsEnabled(bool on);
    void SetMusicEnabled(bool on);
    bool effectsEnabled() const { return mixer_->busEnabled(Bus::Effects); }
    bool musicEnabled() const { return mixer_->busEnabled(Bus::Music); }
    // Silence while the program is minimised or in the background.
    void SetMuted(bool muted) { mixer_->SetMuted(muted); }
    bool muted() const { return mixer_->muted(); }

    void Render(float* out, size_t frames) { mixer_->Render(out, frames); }
    Mixer& mixer() { return *mixer_; }
    const Mixer& mixer() const { return *mixer_; }
    // Effects asked for, played or not (for tests and the developer panel).
    uint64_t effectRequests() const { return requests_; }

private:
    std::unique_ptr<Mixer> mixer_;
    VoiceHandle music_;
    const MusicLoop* musicSource_ = nullptr;
    uint64_t requests_ = 0;
};

} // namespace engine::audio
