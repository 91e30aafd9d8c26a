// The synthesiser: pitch, sweeps, envelopes, layering and noise as heard in the samples.
#include "engine/audio/Synthesizer.h"

#include "tests/engine/audio/AudioTestKit.h"

#include <gtest/gtest.h>

namespace {

using audio_test::UpCrossings;
using engine::audio::Envelope;
using engine::audio::kSampleRate;
using engine::audio::Sweep;
using engine::audio::Synthesizer;
using engine::audio::SynthTone;
using engine::audio::Waveform;

// A flat envelope with no attack, decay or release leaves the bare waveform at full level, and the
// tone lasts exactly its duration. Tests change single fields from here.
SynthTone Held(Waveform w, float hz, float seconds) {
    SynthTone t;
    t.waveform = w;
    t.frequency = hz;
    t.duration = seconds;
    t.envelope = Envelope{0, 0, 1, 0};
    return t;
}

// The name becomes the suffix of the generated test's name, so GoogleTest needs it to be unique
// and free of spaces and punctuation.
struct PitchCase {
    const char* name;
    Waveform waveform;
};

class WaveformPitch : public ::testing::TestWithParam<PitchCase> {};

// Each periodic waveform repeats at its frequency, whatever its shape.
TEST_P(WaveformPitch, RepeatsAtItsFrequency) {
    for (float hz : {110.0f, 441.0f, 1764.0f}) {
        auto b = Synthesizer::Render({Held(GetParam().waveform, hz, 1.0f)}, 1.0f);
        // Exactly one second of samples, which lets the crossing count below be read directly as
        // Hz.
        ASSERT_EQ(b.frames(), static_cast<size_t>(kSampleRate));
        EXPECT_NEAR(UpCrossings(b.samples, 0, b.frames()), hz, 2) << hz << " Hz";
        // The two peak checks together hold each shape at full scale: 1.0001 leaves room for float
        // rounding, and a peak of 0.9 or less would mean a waveform that is too quiet.
        EXPECT_LE(audio_test::Peak(b.samples), 1.0001f);
        EXPECT_GT(audio_test::Peak(b.samples), 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Periodic, WaveformPitch,
                         ::testing::Values(PitchCase{"Sine", Waveform::Sine},
                                           PitchCase{"Square", Waveform::Square},
                                           PitchCase{"Saw", Waveform::Saw},
                                           PitchCase{"Triangle", Waveform::Triangle}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Synthesizer, SquareDutyIsThePartOfEachPeriodHigh) {
    SynthTone t = Held(Waveform::Square, 100, 1.0f);
    t.duty = 0.25f;
    auto b = Synthesizer::Render({t}, 1.0f);
    size_t high = 0;
    // With a duty of 0.25 a quarter of the samples should be positive, counted over 100 periods.
    for (float s : b.samples)
        if (s > 0) ++high;
    EXPECT_NEAR(static_cast<double>(high) / b.frames(), 0.25, 0.01);
}

// Counted over the middle tenth of a two-second sweep from 880 to 220 Hz.
TEST(Synthesizer, SweepsPassTheMiddleAtTheirOwnCurve) {
    struct Case {
        Sweep sweep;
        double middleHz;
    };
    // Halfway in time an exponential sweep stands at the geometric mean, sqrt(880 * 220) = 440 Hz,
    // and a linear one at the arithmetic mean, (880 + 220) / 2 = 550 Hz.
    for (Case c : {Case{Sweep::Exponential, 440.0}, Case{Sweep::Linear, 550.0}}) {
        SynthTone t = Held(Waveform::Sine, 880, 2.0f);
        t.endFrequency = 220;
        t.sweep = c.sweep;
        auto b = Synthesizer::Render({t}, 1.0f);
        const size_t n = b.frames();
        // The middle tenth of two seconds is 0.2 s, so about 88 crossings are expected for 440 Hz
        // and 110 for 550 Hz.
        const int middle = UpCrossings(b.samples, n * 45 / 100, n * 55 / 100);
        EXPECT_NEAR(middle / 0.2, c.middleHz, 0.04 * c.middleHz);
        // The first tenth must hold more crossings than the last, which shows that the sweep
        // really falls.
        EXPECT_GT(UpCrossings(b.samples, 0, n / 10), UpCrossings(b.samples, n * 9 / 10, n));
    }
}

TEST(Synthesizer, EnvelopeRisesDecaysHoldsAndReleases) {
    SynthTone t;
    t.duration = 0.5f;
    // Attack, decay, sustain level, release. The level reaches 1 at 0.1 s, falls to 0.5 by 0.3 s,
    // holds until the duration ends at 0.5 s and is gone at 0.9 s.
    t.envelope = Envelope{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float at, level;
    };
    // Times before the start and after the end are valid and give 0. At 0.2 s the decay is half
    // done, (1 + 0.5) / 2 = 0.75; at 0.7 s the release is half done, 0.25.
    for (Case c :
         {Case{-0.1f, 0}, Case{0, 0}, Case{0.05f, 0.5f}, Case{0.1f, 1}, Case{0.2f, 0.75f},
          Case{0.3f, 0.5f}, Case{0.45f, 0.5f}, Case{0.7f, 0.25f}, Case{0.9f, 0}, Case{2.0f, 0}})
        EXPECT_NEAR(Synthesizer::EnvelopeAt(t, c.at), c.level, 1e-4) << "at " << c.at;
}

TEST(Synthesizer, ReleaseOfAShortNoteStartsFromTheLevelItReached) {
    SynthTone t;
    t.duration = 0.05f; // let go halfway up the attack
    t.envelope = Envelope{0.1f, 0.1f, 0.8f, 0.1f};
    // Half of a 0.1 s attack gives 0.5. The release then falls from 0.5, not from the sustain
    // level of 0.8, so halfway through it the level is 0.25. Starting from 0.8 would make an
    // audible jump.
    EXPECT_NEAR(Synthesizer::EnvelopeAt(t, 0.05f), 0.5f, 1e-4);
    EXPECT_NEAR(Synthesizer::EnvelopeAt(t, 0.10f), 0.25f, 1e-4);
    EXPECT_NEAR(Synthesizer::EnvelopeAt(t, 0.15f), 0.0f, 1e-4);
}

TEST(Synthesizer, LayersStartAfterTheirDelayAndTheLongestSetsTheLength) {
    SynthTone early = Held(Waveform::Sine, 300, 0.1f);
    SynthTone late = Held(Waveform::Square, 600, 0.2f);
    late.delay = 0.25f;
    late.envelope.release = 0.05f;
    auto b = Synthesizer::Render({early, late}, 0.5f);
    // Frames counts the delay and the release too: 0.25 + 0.2 + 0.05 = 0.5 s, against 0.1 s for
    // the early layer.
    EXPECT_EQ(b.frames(), Synthesizer::Frames(late, kSampleRate));
    EXPECT_NEAR(b.seconds(), 0.5, 1e-3);
    // Silence between the first layer's end and the second's start.
    const size_t gapFrom = static_cast<size_t>(0.11 * kSampleRate);
    // Both limits stay 0.01 s clear of the layers' edges at 0.1 s and 0.25 s.
    const size_t gapTo = static_cast<size_t>(0.24 * kSampleRate);
    EXPECT_EQ(audio_test::Peak(b.samples, gapFrom, gapTo), 0.0f);
    // The square layer at half volume.
    EXPECT_NEAR(audio_test::Peak(b.samples, gapTo + 2000, b.frames()), 0.5f, 1e-3);
}

TEST(Synthesizer, NoiseIsTheSameEveryTimeAndRumblesAtLowFrequencies) {
    // Counts how often the held noise value changes from one sample to the next.
    auto changes = [](const std::vector<float>& s) {
        int n = 0;
        for (size_t i = 1; i < s.size(); ++i)
            if (s[i] != s[i - 1]) ++n;
        return n;
    };
    SynthTone hiss = Held(Waveform::Noise, 20000, 0.5f);
    SynthTone rumble = Held(Waveform::Noise, 200, 0.5f);
    auto a = Synthesizer::Render({hiss}, 1.0f);
    auto b = Synthesizer::Render({hiss}, 1.0f);
    // Compared bit for bit: a render must not depend on random state left over from an earlier
    // one.
    EXPECT_EQ(a.samples, b.samples);
    auto r = Synthesizer::Render({rumble}, 1.0f);
    // A noise tone's frequency is the rate at which it takes new values: 200 a second for 0.5 s
    // makes about 100 changes, while 20000 makes about 10000.
    EXPECT_NEAR(changes(r.samples), 100, 3);
    EXPECT_GT(changes(a.samples), 9000);
    double mean = 0;
    for (float s : a.samples)
        mean += s;
    // A mean far from zero would be a constant offset in the output.
    EXPECT_NEAR(mean / a.frames(), 0.0, 0.05);
    EXPECT_LE(audio_test::Peak(a.samples), 1.0f);
}

TEST(Synthesizer, ToneProblemsNameTheField) {
    struct Case {
        const char* what;
        void (*spoil)(SynthTone&);
        const char* mentions;
    };
    const Case cases[] = {
        {"no frequency", [](SynthTone& t) { t.frequency = 0; }, "frequency"},
        {"negative sweep end", [](SynthTone& t) { t.endFrequency = -5; }, "endFrequency"},
        {"negative duration", [](SynthTone& t) { t.duration = -1; }, "negative"},
        {"sustain above 1", [](SynthTone& t) { t.envelope.sustain = 2; }, "sustain"},
        {"duty of 1", [](SynthTone& t) { t.duty = 1; }, "duty"},
        {"a minute long", [](SynthTone& t) { t.duration = 60; }, "30 seconds"},
        {"not a number", [](SynthTone& t) { t.volume = std::nanf(""); }, "finite"},
    };
    // The untouched tone has no problem, so each message below is due to the one field its case
    // spoils.
    EXPECT_EQ(SynthTone{}.Problem(), "");
    for (const Case& c : cases) {
        SynthTone t;
        c.spoil(t);
        EXPECT_NE(t.Problem().find(c.mentions), std::string::npos) << c.what << ": " << t.Problem();
    }
}

} // namespace
