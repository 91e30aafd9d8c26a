/*
 * Computes the samples of authored tones. Render sizes a buffer for the longest tone and has
 * AddTone add each one to it; music loops call AddTone directly, with their own pitch, start and
 * wrapping. For each sample AddTone advances the sweep and the phase, takes a value from Wave or
 * from the noise generator, and scales it by EnvelopeAt. Nothing is kept between calls, so equal
 * arguments add equal samples.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// xorshift32: a few instructions per sample, and its own state.
struct Noise {
    uint32_t state;
    // A state of 0 would stay 0 through every shift and xor, so another seed takes its place.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and the subtraction moves that to -1..1.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Expects the phase as a fraction of a period, from 0 up to 1.
float Wave(Waveform w, double phase, float duty) {
    switch (w) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Square:
        return phase < duty ? 1.0f : -1.0f;
    case Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    // Rises from -1 to 1 over the first half and falls back over the second: phase 0.25 gives 0,
    // 0.5 gives 1.
    case Waveform::Triangle:
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Noise:
        return 0.0f; // handled by the caller
    }
    return 0.0f;
}

} // namespace

size_t Synthesizer::Frames(const SynthTone& tone, int sampleRate) {
    // Rounds up so that a last partial frame still has room.
    return static_cast<size_t>(std::ceil(static_cast<double>(tone.length()) * sampleRate));
}

float Synthesizer::EnvelopeAt(const SynthTone& tone, float t) {
    const Envelope& e = tone.envelope;
    // The level while held: attack, decay, sustain.
    auto held = [&](float at) {
        if (at < 0) return 0.0f;
        // With an attack of 0 this test fails and the division is never reached; the decay below
        // works the same way.
        if (at < e.attack) return at / e.attack;
        at -= e.attack;
        if (at < e.decay) return 1.0f - (1.0f - e.sustain) * (at / e.decay);
        return e.sustain;
    };
    if (t < 0) return 0.0f;
    if (t < tone.duration) return held(t);
    // The release starts from the level really reached, so there is no jump: a note of 0.0025 s
    // with an attack of 0.005 s fades from 0.5, not from the sustain level.
    const float from = held(tone.duration);
    const float r = t - tone.duration;
    if (e.release <= 0 || r >= e.release) return 0.0f;
    return from * (1.0f - r / e.release);
}

void Synthesizer::AddTone(const SynthTone& tone, std::span<float> out, size_t start, int sampleRate,
                          uint32_t seed, float frequency, bool wrap) {
    // An empty buffer must stop here, as the wrapping below takes a remainder by its size.
    if (out.empty() || sampleRate <= 0) return;
    const double rate = sampleRate;
    const size_t delayFrames = static_cast<size_t>(std::llround(tone.delay * rate));
    const float sounding = tone.duration + tone.envelope.release;
    const size_t frames = static_cast<size_t>(std::ceil(sounding * rate));
    // A tone from 440 to 880 Hz played at 220 Hz ends at 440 Hz.
    const double f0 = frequency > 0 ? frequency : tone.frequency;
    // A re-pitched tone keeps its sweep's ratio.
    const double f1 = tone.endFrequency > 0 ? tone.endFrequency * (f0 / tone.frequency) : f0;
    Noise noise(seed);
    float held = noise.Next();
    double phase = 0;
    // The sweep advances by a step (linear) or a factor (exponential) a sample.
    const double span = sounding * rate;
    // Both spread the sweep over hold and release together. From 440 to 880 Hz in 44100 samples,
    // the step is about 0.01 Hz and the factor is 2^(1/44100).
    const double step = span > 0 ? (f1 - f0) / span : 0.0;
    const double factor = span > 0 ? std::pow(f1 / f0, 1.0 / span) : 1.0;
    double swept = f0;
    for (size_t i = 0; i < frames; ++i) {
        size_t at = start + delayFrames + i;
        if (at >= out.size()) {
            if (!wrap) break;
            // A remainder rather than one subtraction, so a note longer than the loop can go round
            // several times.
            at %= out.size();
        }
        const double t = static_cast<double>(i) / rate;
        // Vibrato bends only this copy; applied to the sweep itself, it would build up from sample
        // to sample.
        double f = swept;
        swept = tone.sweep == Sweep::Linear ? swept + step : swept * factor;
        if (tone.vibratoDepth > 0)
            f *= std::exp2(tone.vibratoDepth / 12.0 * std::sin(kTwoPi * tone.vibratoRate * t));
        const double before = phase;
        phase += f / rate;
        // Keeps just the fraction, as Wave expects, and lets a wrap show as a phase smaller than
        // the one before.
        phase -= std::floor(phase);
        float v;
        if (tone.waveform == Waveform::Noise) {
            // A new value each time the phase wraps: `frequency` values a second.
            if (phase < before || f >= rate) held = noise.Next();
            v = held;
        } else {
            v = Wave(tone.waveform, phase, tone.duty);
        }
        // Adds to what is there, which is how tones and notes are layered; the sum is not limited
        // here.
        out[at] += v * tone.volume * EnvelopeAt(tone, static_cast<float>(t));
    }
}

SoundBuffer Synthesizer::Render(const std::vector<SynthTone>& tones, float volume, int sampleRate) {
    SoundBuffer b;
    b.sampleRate = sampleRate;
    size_t frames = 0;
    for (const SynthTone& t : tones)
        frames = std::max(frames, Frames(t, sampleRate));
    b.samples.assign(frames, 0.0f);
    uint32_t seed = 0x2545F491u;
    for (const SynthTone& t : tones) {
        AddTone(t, b.samples, 0, sampleRate, seed);
        // Gives each tone its own noise, so two equal noise tones do not simply double each other.
        seed = seed * 747796405u + 2891336453u;
    }
    for (float& s : b.samples)
        s *= volume;
    return b;
}

} // namespace engine::audio
