// MixerSettings: the authored shape of the mix (assets/sounds/Mixer.json): how many voices,
// the limiter's ceiling and release, the two buses' gains.
//   { "type": "MixerSettings", "voices": 24, "ceiling": 0.9, "releaseSeconds": 0.15,
//     "effectsGain": 1.0, "musicGain": 0.5 }
#pragma once

#include "engine/audio/Mixer.h"
#include "engine/core/Asset.h"

namespace engine::audio {

class MixerSettings : public Asset {
public:
    int voices = MixerOptions{}.voices;
    float ceiling = MixerOptions{}.ceiling;
    float releaseSeconds = MixerOptions{}.releaseSeconds;
    float effectsGain = MixerOptions{}.effectsGain;
    float musicGain = MixerOptions{}.musicGain;

    // The options, with values out of range brought back into it (logged once, at load).
    MixerOptions Options() const;
    void OnLoaded() override;
};

} // namespace engine::audio
