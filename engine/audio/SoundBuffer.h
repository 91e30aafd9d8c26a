// SoundBuffer: mono samples in -1..1 at one rate, made once (when a sound asset loads) and
// shared read-only by every voice that plays it.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::audio {

// The rate everything is synthesised and mixed at; the desktop output asks the device for it.
inline constexpr int kSampleRate = 44100;

struct SoundBuffer {
    int sampleRate = kSampleRate;
    std::vector<float> samples;

    size_t frames() const { return samples.size(); }
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};

} // namespace engine::audio
