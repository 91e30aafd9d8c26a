// Synthesizer: turns authored tones into samples. Deterministic: noise comes from a generator
// of its own, seeded per tone, never from the game's random stream, so the same data always
// gives the same samples and playing sound cannot change the game.
#pragma once

#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SynthTone.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::audio {

class Synthesizer {
public:
    // Samples a tone covers at `sampleRate`, its delay included.
    static size_t Frames(const SynthTone& tone, int sampleRate);
    // Envelope level (0..1) `t` seconds after the tone's delay.
    static float EnvelopeAt(const SynthTone& tone, float t);
    // Adds the tone into `out` from frame `start` (its delay comes after that), pitched to
    // `frequency` (0: the tone's own). Samples past the end of `out` wrap to its start when
    // `wrap` is set (a music loop), else they are dropped.
    static void AddTone(const SynthTone& tone, std::span<float> out, size_t start, int sampleRate,
                        uint32_t seed, float frequency = 0, bool wrap = false);
    // Every tone layered into one buffer as long as the longest, times `volume`.
    static SoundBuffer Render(const std::vector<SynthTone>& tones, float volume,
                              int sampleRate = kSampleRate);
};

} // namespace engine::audio
