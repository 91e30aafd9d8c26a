/*
 * Registers the audio assets together with the records and enums that their fields are made of. It
 * has to run before audio assets are loaded, since AssetDatabase looks up each file's "type" in
 * the registry and refuses an unknown one.
 */
#include "engine/audio/RegisterTypes.h"

#include "engine/audio/MixerSettings.h"
#include "engine/audio/MusicLoop.h"
#include "engine/audio/SoundEffect.h"
#include "engine/audio/SynthTone.h"
#include "engine/core/TypeRegistry.h"

namespace engine::audio {

void RegisterTypes() {
    engine::RegisterType<engine::audio::MixerSettings>();
    engine::RegisterType<engine::audio::MusicNote>();
    engine::RegisterType<engine::audio::MusicTrack>();
    engine::RegisterType<engine::audio::MusicLoop>();
    engine::RegisterType<engine::audio::SoundEffect>();
    engine::RegisterType<engine::audio::Waveform>();
    engine::RegisterType<engine::audio::Sweep>();
    engine::RegisterType<engine::audio::Envelope>();
    engine::RegisterType<engine::audio::SynthTone>();
}

} // namespace engine::audio
