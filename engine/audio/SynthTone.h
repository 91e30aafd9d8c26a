// SynthTone: one synthesised note, as authored: a waveform whose pitch sweeps from `frequency`
// to `endFrequency`, shaped by an attack-decay-sustain-release envelope. A sound effect layers
// several (each with its own delay); a music track plays one at many pitches.
//   { "waveform": "Square", "frequency": 660, "endFrequency": 220, "duration": 0.08,
//     "envelope": { "attack": 0.002, "decay": 0.05, "sustain": 0.4, "release": 0.06 } }
// Noise holds each random value for 1/frequency seconds, so a lower frequency rumbles.
// Out-of-range values are load errors naming the file and the field.
#pragma once

#include "engine/core/FieldCodec.h"

#include <string>

namespace engine::audio {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
enum class Sweep { Exponential, Linear };

struct Envelope {
    float attack = 0.005f; // seconds from silence to full
    float decay = 0.05f;   // seconds from full down to the sustain level
    float sustain = 0.7f;  // level held until the note's duration is over (0..1)
    float release = 0.05f; // seconds from the level reached down to silence
};

struct SynthTone {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;  // Hz at the start
    float endFrequency = 0.0f; // Hz at the end of the release; 0 holds `frequency`
    Sweep sweep = Sweep::Exponential;
    float delay = 0.0f;    // seconds of silence before it starts
    float duration = 0.1f; // seconds held before the release begins
    Envelope envelope;
    float volume = 1.0f;
    float duty = 0.5f; // square: the part of each period that is high
    // Pitch wobble: depth in semitones, rate in Hz (0 depth: none).
    float vibratoDepth = 0.0f;
    float vibratoRate = 0.0f;

    // Seconds from the start of the delay to the end of the release.
    float length() const { return delay + duration + envelope.release; }
    // Empty when the tone can be played; else what is wrong with it.
    std::string Problem() const;
};

} // namespace engine::audio

namespace engine {
template <>
struct FieldCodec<audio::SynthTone> {
    static void Load(audio::SynthTone& out, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace engine
