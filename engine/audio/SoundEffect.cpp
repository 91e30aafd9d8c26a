/*
 * Loads sound effects and renders their tones into one shared buffer, at load or on the first call
 * of buffer(). Render also raises a voice limit below 1 to 1, in the field itself.
 */
#include "engine/audio/SoundEffect.h"

#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

HG_ASSET(engine::audio::SoundEffect) {
    using engine::audio::SoundEffect;
    t.Field("tones", &SoundEffect::tones);
    t.Field("volume", &SoundEffect::volume);
    t.Field("maxVoices", &SoundEffect::maxVoices);
}

namespace engine::audio {

void SoundEffect::Render() {
    if (tones.empty())
        Log::Warning("The sound effect \"" + name() + "\" has no tones: it is silent");
    if (maxVoices < 1) {
        Log::Warning("The sound effect \"" + name() + "\" allows " + std::to_string(maxVoices) +
                     " voices; it gets 1");
        maxVoices = 1;
    }
    // With no tones this is still a buffer, only an empty one, so buffer() does not render again.
    buffer_ = std::make_shared<const SoundBuffer>(Synthesizer::Render(tones, volume));
}

const std::shared_ptr<const SoundBuffer>& SoundEffect::buffer() {
    if (!buffer_) Render();
    return buffer_;
}

} // namespace engine::audio
