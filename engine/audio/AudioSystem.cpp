/*
 * Turns requests for sound into voices on one mixer, whose buses hold the on and off switches. The
 * current music's handle and source are remembered, so asking again for a loop that is playing
 * changes nothing.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerSettings.h"

namespace engine::audio {

AudioSystem::AudioSystem() : mixer_(std::make_unique<Mixer>()) {}

void AudioSystem::Configure(const MixerSettings& settings) {
    const bool effects = effectsEnabled(), music = musicEnabled(), quiet = muted();
    mixer_ = std::make_unique<Mixer>(settings.Options());
    mixer_->SetBusEnabled(Bus::Effects, effects);
    mixer_->SetBusEnabled(Bus::Music, music);
    mixer_->SetMuted(quiet);
    // Voices in the new mixer start at generation 1 again, so a handle kept from the old one could
    // match an unrelated voice.
    music_ = {};
    musicSource_ = nullptr;
}

VoiceHandle AudioSystem::PlayEffect(SoundEffect& effect) {
    ++requests_;
    if (!effectsEnabled()) return {};
    PlayRequest r;
    r.buffer = effect.buffer();
    r.bus = Bus::Effects;
    // The effect's address is the group, so maxVoices limits each effect separately.
    r.group = &effect;
    r.limit = effect.maxVoices;
    return mixer_->Play(std::move(r));
}

void AudioSystem::PlayMusic(MusicLoop& music) {
    if (musicSource_ == &music && mixer_->IsPlaying(music_)) return;
    mixer_->Stop(music_);
    PlayRequest r;
    r.buffer = music.buffer();
    r.bus = Bus::Music;
    r.loop = true;
    music_ = mixer_->Play(std::move(r));
    musicSource_ = &music;
}

void AudioSystem::StopMusic() {
    mixer_->Stop(music_);
    music_ = {};
    musicSource_ = nullptr;
}

void AudioSystem::SetEffectsEnabled(bool on) {
    mixer_->SetBusEnabled(Bus::Effects, on);
}

void AudioSystem::SetMusicEnabled(bool on) {
    mixer_->SetBusEnabled(Bus::Music, on);
}

} // namespace engine::audio
