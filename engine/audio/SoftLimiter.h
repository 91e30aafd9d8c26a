// SoftLimiter: keeps the mix under a ceiling without the crunch of clipping. Its gain follows
// the loudest recent sample at once (so no sample ever passes the ceiling) and recovers
// smoothly over `releaseSeconds` once the burst is over.
#pragma once

#include <cmath>

namespace engine::audio {

class SoftLimiter {
public:
    SoftLimiter(float ceiling, float releaseSeconds, int sampleRate) {
        Configure(ceiling, releaseSeconds, sampleRate);
    }

    void Configure(float ceiling, float releaseSeconds, int sampleRate) {
        ceiling_ = ceiling > 0 ? ceiling : 1.0f;
        const double n = static_cast<double>(releaseSeconds) * sampleRate;
        release_ = n > 1 ? static_cast<float>(std::exp(-1.0 / n)) : 0.0f;
    }

    float Process(float x) {
        const float a = std::fabs(x);
        // The held peak decays, but never below the sample in hand.
        peak_ = std::fmax(a, peak_ * release_);
        return peak_ > ceiling_ ? x * (ceiling_ / peak_) : x;
    }

    // The gain it applies now (1 while the mix stays under the ceiling).
    float gain() const { return peak_ > ceiling_ ? ceiling_ / peak_ : 1.0f; }
    float ceiling() const { return ceiling_; }
    void Reset() { peak_ = 0; }

private:
    float ceiling_ = 1.0f;
    float release_ = 0.0f;
    float peak_ = 0.0f;
};

} // namespace engine::audio
