// SoundEffect: a shared asset (assets/sounds/NAME.json) holding one synthesised effect: tones
// layered into one buffer when the asset loads, so playing it later costs no synthesis and no
// allocation.
//   { "type": "SoundEffect", "volume": 0.8, "maxVoices": 3,
//     "tones": [ { "waveform": "Noise", "frequency": 4000, "duration": 0.05 }, ... ] }
#pragma once

#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SynthTone.h"
#include "engine/core/Asset.h"

#include <memory>
#include <vector>

namespace engine::audio {

class SoundEffect : public Asset {
public:
    std::vector<SynthTone> tones;
    float volume = 1.0f;
    // How many of it may sound at once; one more takes over the oldest.
    int maxVoices = 4;

    void OnLoaded() override { Render(); }
    // Synthesises the buffer again from the fields (after a change made in code).
    void Render();
    // The samples; rendered on first use if the asset was made in code.
    const std::shared_ptr<const SoundBuffer>& buffer();
    double seconds() { return buffer()->seconds(); }

private:
    std::shared_ptr<const SoundBuffer> buffer_;
};

} // namespace engine::audio
