/*
 * Turns a note name or a number of Hz from JSON into a frequency. Load takes a number as it is
 * once its range is checked, and passes a string to FromName, which reads letter, optional
 * accidental and octave from left to right.
 */
#include "engine/audio/Pitch.h"

#include <cmath>
#include <string>

namespace engine::audio {

std::optional<float> Pitch::FromName(std::string_view name) {
    // Semitones of C D E F G A B above C.
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    if (name.size() < 2) return std::nullopt;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    // Octaves begin at C, which is why A and B have the largest steps.
    int semitone = kSteps[letter - 'A'];
    size_t i = 1;
    // The step may leave 0..11 and so cross into the next octave: Cb4 becomes note 59, the same as
    // B3.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must be left, so "C10" and "C4x" are both refused.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (name[i] - '0');
    // MIDI numbering: A4 is 69.
    const int midi = (octave + 1) * 12 + semitone;
    // Twelve semitones double the frequency: C4 is note 60, nine below A4, which gives about 261.6
    // Hz.
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

} // namespace engine::audio

namespace engine {

void FieldCodec<audio::Pitch>::Load(audio::Pitch& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number()) {
        const double hz = j.get<double>();
        if (!(hz > 0 && hz <= 20000)) ctx.Fail("a pitch in Hz must lie in 0..20000");
        out.hertz = static_cast<float>(hz);
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a note name like \"C#4\" or Hz, got " + JsonKind(j));
    const std::string name = j.get<std::string>();
    auto hz = audio::Pitch::FromName(name);
    if (!hz) ctx.Fail("\"" + name + "\" is not a note name (a letter A-G, # or b, an octave 0-9)");
    out.hertz = *hz;
}

} // namespace engine
