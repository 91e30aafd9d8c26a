// The mixer: voices and their gains, buses and switches, stealing, the limiter, and no heap
// traffic once it runs.
#include "engine/audio/Mixer.h"

#include "engine/audio/Synthesizer.h"
#include "tests/engine/audio/AudioTestKit.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace engine::audio;

// With all samples equal, the expected output is plain arithmetic on the gains, whatever position
// a voice has reached.
std::shared_ptr<const SoundBuffer> Constant(float value, size_t frames) {
    auto b = std::make_shared<SoundBuffer>();
    b->samples.assign(frames, value);
    return b;
}

// A square wave sits at its peak level nearly all the time, so copies started together add up to
// the full sum of their peaks.
std::shared_ptr<const SoundBuffer> Tone(float hz, float seconds, float volume = 1.0f) {
    SynthTone t;
    t.waveform = Waveform::Square;
    t.frequency = hz;
    t.duration = seconds;
    t.envelope = Envelope{0, 0, 1, 0};
    return std::make_shared<const SoundBuffer>(Synthesizer::Render({t}, volume));
}

// Leaves group and limit at their defaults; tests about limits set them on the result.
PlayRequest Request(std::shared_ptr<const SoundBuffer> b, float gain = 1.0f, Bus bus = Bus::Effects,
                    bool loop = false) {
    PlayRequest r;
    r.buffer = std::move(b);
    r.gain = gain;
    r.bus = bus;
    r.loop = loop;
    return r;
}

// The buffer starts at -7, a value no test expects, so a frame the mixer fails to write, or adds
// to instead of overwriting, breaks the checks.
std::vector<float> Render(Mixer& m, size_t frames) {
    std::vector<float> out(frames, -7.0f);
    m.Render(out.data(), out.size());
    return out;
}

class MixerTest : public ::testing::Test {
protected:
    // Four voices are few enough to fill by hand. The sums rendered in the fixture's tests stay
    // below the 0.9 ceiling, so the limiter does not disturb their exact values.
    MixerOptions options() {
        MixerOptions o;
        o.voices = 4;
        o.ceiling = 0.9f;
        return o;
    }
    Mixer mixer{options()};
};

TEST_F(MixerTest, PlaysABufferOnceAtItsGainThenFallsSilent) {
    // 0.5 times the gain 0.6 gives 0.3 for 1000 frames; the other 500 must be exactly zero, yet
    // they still count as rendered.
    VoiceHandle v = mixer.Play(Request(Constant(0.5f, 1000), 0.6f));
    ASSERT_TRUE(mixer.IsPlaying(v));
    auto out = Render(mixer, 1500);
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_FLOAT_EQ(out[i], 0.3f) << i;
    for (size_t i = 1000; i < 1500; ++i)
        ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_EQ(mixer.framesRendered(), 1500u);
}

TEST_F(MixerTest, VoicesAddUpAndEndOnTheirOwn) {
    mixer.Play(Request(Constant(0.1f, 300)));
    mixer.Play(Request(Constant(0.2f, 100)));
    // Both voices sound in frames 0 to 99 (0.1 + 0.2), then only the longer one, which has 100 of
    // its 300 frames left for the next render.
    auto out = Render(mixer, 200);
    EXPECT_FLOAT_EQ(out[50], 0.3f);
    EXPECT_FLOAT_EQ(out[150], 0.1f);
    EXPECT_EQ(mixer.activeVoices(), 1);
    // A voice carries on across renders from where it stood.
    out = Render(mixer, 200);
    EXPECT_FLOAT_EQ(out[99], 0.1f);
    EXPECT_EQ(out[100], 0.0f);
}

TEST_F(MixerTest, LoopsWrapSeamlesslyAndPlayUntilStopped) {
    auto b = std::make_shared<SoundBuffer>();
    b->samples = {0.1f, 0.2f, 0.3f};
    VoiceHandle v = mixer.Play(Request(b, 1.0f, Bus::Music, true));
    // Seven frames over three samples make two full passes and one more sample, so a gap or a
    // doubled sample at either wrap would show.
    auto out = Render(mixer, 7);
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
    EXPECT_EQ(audio_test::Peak(Render(mixer, 10)), 0.0f);
}

TEST_F(MixerTest, BusSwitchesSilenceOneBusAndItsVoicesKeepTime) {
    // Sample i holds 0.001 * i, so a rendered value tells which position the music has reached.
    auto b = std::make_shared<SoundBuffer>();
    for (int i = 0; i < 100; ++i)
        b->samples.push_back(0.001f * i);
    mixer.Play(Request(b, 1.0f, Bus::Music, true));
    mixer.Play(Request(Constant(0.25f, 1000), 1.0f, Bus::Effects));

    mixer.SetBusEnabled(Bus::Music, false);
    auto out = Render(mixer, 10);
    EXPECT_FLOAT_EQ(out[5], 0.25f) << "effects still sound";
    mixer.SetBusEnabled(Bus::Effects, false);
    EXPECT_EQ(audio_test::Peak(Render(mixer, 20)), 0.0f);
    mixer.SetBusEnabled(Bus::Music, true);
    out = Render(mixer, 1);
    // The two renders with music off took 10 + 20 frames, so the loop resumes at sample 30.
    EXPECT_FLOAT_EQ(out[0], 0.030f) << "the music went on while it was off";

    mixer.SetBusEnabled(Bus::Effects, true);
    mixer.SetMuted(true);
    EXPECT_EQ(audio_test::Peak(Render(mixer, 50)), 0.0f);
    mixer.SetMuted(false);
    // The ramp peaks at 0.099, so passing 0.2 needs the effect as well; it has used only 81 of its
    // 1000 frames before this render.
    EXPECT_GT(audio_test::Peak(Render(mixer, 50)), 0.2f);
}

TEST_F(MixerTest, BusGainsScaleTheirVoices) {
    mixer.SetBusGain(Bus::Music, 0.5f);
    mixer.Play(Request(Constant(0.4f, 10), 1.0f, Bus::Music));
    mixer.Play(Request(Constant(0.1f, 10), 2.0f, Bus::Effects));
    // 0.4 * 0.5 + 0.1 * 2 = 0.4; the request gain of 2 shows that gains above 1 are not cut down.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.4f * 0.5f + 0.1f * 2.0f);
}

TEST_F(MixerTest, ASoundAtItsLimitTakesOverItsOwnOldestVoice) {
    int shot = 0, other = 0;
    // The group is known by the address of the int; its value plays no part. Each request gets its
    // own level, so the rendered sum reveals which voices are left.
    auto request = [&](int& group, float value) {
        PlayRequest r = Request(Constant(value, 1000));
        r.group = &group;
        r.limit = 2;
        return r;
    };
    VoiceHandle a = mixer.Play(request(shot, 0.01f));
    VoiceHandle keep = mixer.Play(request(other, 0.02f));
    VoiceHandle b = mixer.Play(request(shot, 0.03f));
    VoiceHandle c = mixer.Play(request(shot, 0.04f));
    EXPECT_FALSE(mixer.IsPlaying(a)) << "the oldest shot gave way";
    EXPECT_TRUE(mixer.IsPlaying(keep));
    EXPECT_TRUE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(c));
    EXPECT_EQ(mixer.activeVoices(), 3) << "a free voice stayed free";
    EXPECT_EQ(mixer.stolenCount(), 1u);
    // 0.09 in total; the 0.01 of the replaced voice is missing.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.02f + 0.03f + 0.04f);
}

TEST_F(MixerTest, WithEveryVoiceBusyTheOldestEffectGivesWayButNeverTheMusic) {
    // The music is the oldest voice of all, so choosing by age alone would take it first.
    VoiceHandle music = mixer.Play(Request(Constant(0.1f, 50), 1.0f, Bus::Music, true));
    std::vector<VoiceHandle> effects;
    for (int i = 0; i < 4; ++i) // three free voices, then one stolen
        effects.push_back(mixer.Play(Request(Constant(0.01f, 1000))));
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_FALSE(mixer.IsPlaying(effects[0]));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(mixer.IsPlaying(effects[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(mixer.activeVoices(), 4);
    // A stale handle stays stale once its slot plays something else.
    mixer.Stop(effects[0]);
    // The slot of effects[0] now belongs to a later effect, and stopping through the old handle
    // must not end that one.
    EXPECT_EQ(mixer.activeVoices(), 4);
}

TEST_F(MixerTest, EveryVoiceLoopingRefusesANewSound) {
    for (int i = 0; i < 4; ++i)
        mixer.Play(Request(Constant(0.1f, 10), 1.0f, Bus::Music, true));
    // All four voices loop and none may be stolen, so Play returns a handle that tests false and
    // does not cut off any music.
    EXPECT_FALSE(mixer.Play(Request(Constant(0.1f, 10))));
    EXPECT_FALSE(mixer.Play(Request(nullptr)));
    EXPECT_FALSE(mixer.Play(Request(std::make_shared<SoundBuffer>())));
}

// Sixteen full-scale shots at once would sum to 16: the mix stays under the ceiling, never
// flat-topped at full scale, and the level comes back once the burst is over.
TEST(MixerLimiter, ABurstOfShotsNeverClipsAndTheLevelRecovers) {
    MixerOptions o;
    // One voice for each shot, so none is stolen and all sixteen really add up.
    o.voices = 16;
    o.ceiling = 0.9f;
    o.releaseSeconds = 0.1f;
    Mixer mixer(o);
    auto shot = Tone(330, 0.2f, 1.0f);
    for (int i = 0; i < 16; ++i)
        mixer.Play(Request(shot));
    // Renders exactly the length of the shots, so the limiter's gain is read below before any
    // silence lets it rise.
    auto burst = Render(mixer, shot->frames());
    EXPECT_LE(audio_test::Peak(burst), 0.9f + 1e-6f);
    EXPECT_GT(audio_test::Peak(burst), 0.85f) << "limited, not silenced";
    // Bringing 16 down to 0.9 takes a gain of about 0.056.
    EXPECT_LT(mixer.limiter().gain(), 0.1f);

    // One second is ten times the release of 0.1 seconds, long enough for the gain to come back to
    // within the tolerance below.
    Render(mixer, static_cast<size_t>(kSampleRate)); // a second of silence
    mixer.Play(Request(Constant(0.5f, 100)));
    EXPECT_NEAR(Render(mixer, 1)[0], 0.5f, 1e-3) << "a quiet sound later passes untouched";
}

TEST(MixerLimiter, SoundsUnderTheCeilingPassUntouched) {
    Mixer mixer;
    auto tone = Tone(440, 0.1f, 0.8f);
    mixer.Play(Request(tone));
    auto out = Render(mixer, tone->frames());
    // Compares sample by sample, so the limiter may neither change the level nor delay the signal.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], tone->samples[i]) << i;
}

// After the first plays and renders, starting, stealing, ending and mixing voices touch no heap.
TEST(MixerAllocations, NoneAfterWarmUp) {
    Mixer mixer;
    auto shot = Tone(500, 0.05f);
    auto music = Tone(110, 1.0f, 0.3f);
    std::vector<float> out(512);
    // Plays on both buses and one render come before counting starts, as does the output buffer,
    // so first-use allocations are not held against the loop.
    mixer.Play(Request(music, 1.0f, Bus::Music, true));
    mixer.Play(Request(shot));
    mixer.Render(out.data(), out.size());

    // Counts from here on. Inside the loop the requests share the existing buffers, so passing a
    // shared pointer costs no allocation.
    testing_support::CountAllocations count;
    int group = 0;
    for (int frame = 0; frame < 600; ++frame) {
        for (int i = 0; i < 3; ++i) {
            PlayRequest r = Request(shot, 0.7f);
            // Up to four shots of this group may sound at once, so the three new ones in each
            // frame work the per-group takeover.
            r.group = &group;
            r.limit = 4;
            mixer.Play(std::move(r));
        }
        if (frame % 7 == 0) mixer.Play(Request(shot)); // crowds the voices until some are stolen
        // On for 50 frames and off for the next 50, so both states of the switch are covered.
        mixer.SetBusEnabled(Bus::Music, frame % 100 < 50);
        mixer.Render(out.data(), out.size());
    }
    EXPECT_EQ(count.count(), 0u);
    // Proves that the loop did reach the stealing path; without this the zero above could come
    // from voices that never ran out.
    EXPECT_GT(mixer.stolenCount(), 0u);
}

} // namespace
