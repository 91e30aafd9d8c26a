// Small measurements on sample buffers shared by the audio tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace audio_test {

// Upward zero crossings in [from, to): about the frequency times the seconds covered.
inline int UpCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    to = std::min(to, s.size());
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

inline float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

// Index one past the last sample louder than `threshold` (0 when all are quieter).
inline size_t AudibleEnd(const std::vector<float>& s, float threshold = 1e-4f) {
    for (size_t i = s.size(); i > 0; --i)
        if (std::fabs(s[i - 1]) > threshold) return i;
    return 0;
}

inline size_t AudibleStart(const std::vector<float>& s, float threshold = 1e-4f) {
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > threshold) return i;
    return s.size();
}

} // namespace audio_test
