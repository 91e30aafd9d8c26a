/*
 * Describes synthesised tones to the type registry and checks them as they are loaded. The codec
 * first fills the whole record, then asks Problem whether the values make a playable tone, and
 * reports its text as a load error. The synthesiser divides by some of these values and does not
 * check them itself, so a tone built in code should pass Problem too.
 */
#include "engine/audio/SynthTone.h"

#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <typeindex>

// Keep the names in the order of the enumerators, as they are listed here without values.
HG_ENUM(engine::audio::Waveform, "Sine", "Square", "Saw", "Triangle", "Noise");
HG_ENUM(engine::audio::Sweep, "Exponential", "Linear");
HG_RECORD(engine::audio::Envelope) {
    using engine::audio::Envelope;
    t.Field("attack", &Envelope::attack);
    t.Field("decay", &Envelope::decay);
    t.Field("sustain", &Envelope::sustain);
    t.Field("release", &Envelope::release);
}
HG_RECORD(engine::audio::SynthTone) {
    using engine::audio::SynthTone;
    t.Field("waveform", &SynthTone::waveform);
    t.Field("frequency", &SynthTone::frequency);
    t.Field("endFrequency", &SynthTone::endFrequency);
    t.Field("sweep", &SynthTone::sweep);
    t.Field("delay", &SynthTone::delay);
    t.Field("duration", &SynthTone::duration);
    t.Field("envelope", &SynthTone::envelope);
    t.Field("volume", &SynthTone::volume);
    t.Field("duty", &SynthTone::duty);
    t.Field("vibratoDepth", &SynthTone::vibratoDepth);
    t.Field("vibratoRate", &SynthTone::vibratoRate);
}

namespace engine::audio {

namespace {
// Longer than any effect or note needs; keeps a typo from synthesising minutes of sound.
constexpr float kLongestTone = 30.0f;
// The messages in Problem repeat this limit and the one above as plain numbers.
constexpr float kHighestFrequency = 20000.0f;

bool Finite(float v) {
    return std::isfinite(v);
}
} // namespace

// Returns the first problem found, so a tone with several faults shows them one at a time.
std::string SynthTone::Problem() const {
    const Envelope& e = envelope;
    // This comes first because NaN makes every comparison below false and would slip through them.
    for (float v : {frequency, endFrequency, delay, duration, e.attack, e.decay, e.sustain,
                    e.release, volume, duty, vibratoDepth, vibratoRate})
        if (!Finite(v)) return "every value must be a finite number";
    // Zero is refused because AddTone divides by the frequency to keep a sweep's ratio.
    if (frequency <= 0 || frequency > kHighestFrequency)
        return "frequency must be above 0 and at most 20000 Hz, not " + std::to_string(frequency);
    if (endFrequency < 0 || endFrequency > kHighestFrequency)
        return "endFrequency must be 0 (no sweep) or up to 20000 Hz, not " +
               std::to_string(endFrequency);
    if (delay < 0 || duration < 0 || e.attack < 0 || e.decay < 0 || e.release < 0)
        return "delay, duration and the envelope's times must not be negative";
    if (e.sustain < 0 || e.sustain > 1) return "the envelope's sustain must lie in 0..1";
    if (volume < 0) return "volume must not be negative";
    // At 0 or 1 a square wave would never change level, as its phase runs from 0 up to but not
    // including 1.
    if (duty <= 0 || duty >= 1) return "duty must lie between 0 and 1";
    if (vibratoDepth < 0 || vibratoRate < 0) return "vibrato must not be negative";
    // Tested once the times are known not to be negative, so none can hide another: a delay of 10,
    // a duration of 15 and a release of 6 make 31 s and are refused.
    if (length() > kLongestTone) return "the tone lasts longer than 30 seconds";
    return {};
}

} // namespace engine::audio

namespace engine {

void FieldCodec<audio::SynthTone>::Load(audio::SynthTone& out, const nlohmann::json& j,
                                        LoadContext& ctx) {
    LoadRecord(&out, std::type_index(typeid(audio::SynthTone)), j, ctx);
    if (std::string problem = out.Problem(); !problem.empty()) ctx.Fail(problem);
}

} // namespace engine
