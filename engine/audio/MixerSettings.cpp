/*
 * Registers the authored mixer fields for loading and turns them into MixerOptions that are in
 * range. Raw copies the fields as they stand and Check corrects that copy, so OnLoaded and Options
 * share one set of rules. OnLoaded uses the result only to report what is wrong; the fields keep
 * their authored values, and Options corrects them again on each call.
 */
#include "engine/audio/MixerSettings.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

HG_ASSET(engine::audio::MixerSettings) {
    using engine::audio::MixerSettings;
    t.Field("voices", &MixerSettings::voices);
    t.Field("ceiling", &MixerSettings::ceiling);
    t.Field("releaseSeconds", &MixerSettings::releaseSeconds);
    t.Field("effectsGain", &MixerSettings::effectsGain);
    t.Field("musicGain", &MixerSettings::musicGain);
}

namespace engine::audio {

namespace {

// The message in Check spells this number out, so the two must change together.
constexpr int kMostVoices = 256;

// Brings each value into its range; says what had to change.
std::string Check(MixerOptions& o) {
    const MixerOptions defaults;
    std::string problem;
    auto note = [&](const char* what) {
        problem += problem.empty() ? what : std::string("; ") + what;
    };
    // A voice count moves to the nearest limit, 300 to 256 and -4 to 1, while a bad float below
    // goes back to its default.
    if (o.voices < 1 || o.voices > kMostVoices) {
        o.voices = std::clamp(o.voices, 1, kMostVoices);
        note("voices must lie in 1..256");
    }
    // The test is negated so that NaN, for which both comparisons are false, is replaced too.
    if (!(o.ceiling > 0 && o.ceiling <= 1)) {
        o.ceiling = defaults.ceiling;
        note("ceiling must lie in 0..1");
    }
    if (!(o.releaseSeconds >= 0 && o.releaseSeconds <= 5)) {
        o.releaseSeconds = defaults.releaseSeconds;
        note("releaseSeconds must lie in 0..5");
    }
    // Infinity passes the first comparison, so it needs the finite test; there is no upper limit
    // on a gain.
    if (!(o.effectsGain >= 0 && std::isfinite(o.effectsGain))) {
        o.effectsGain = defaults.effectsGain;
        note("effectsGain must not be negative");
    }
    if (!(o.musicGain >= 0 && std::isfinite(o.musicGain))) {
        o.musicGain = defaults.musicGain;
        note("musicGain must not be negative");
    }
    return problem;
}

MixerOptions Raw(const MixerSettings& s) {
    MixerOptions o;
    o.voices = s.voices;
    o.ceiling = s.ceiling;
    o.releaseSeconds = s.releaseSeconds;
    o.effectsGain = s.effectsGain;
    o.musicGain = s.musicGain;
    return o;
}

} // namespace

void MixerSettings::OnLoaded() {
    MixerOptions o = Raw(*this);
    if (std::string problem = Check(o); !problem.empty())
        Log::Error("The mixer settings \"" + name() + "\": " + problem + " (corrected)");
}

MixerOptions MixerSettings::Options() const {
    MixerOptions o = Raw(*this);
    // The text is dropped here, as OnLoaded has already logged it.
    Check(o);
    return o;
}

} // namespace engine::audio
