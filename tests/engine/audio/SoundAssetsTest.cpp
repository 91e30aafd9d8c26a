// Sound effects, music loops and mixer settings as authored assets, and the world's audio
// system that plays them.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerSettings.h"
#include "engine/audio/MusicLoop.h"
#include "engine/audio/Pitch.h"
#include "engine/audio/SoundEffect.h"
#include "tests/engine/audio/AudioTestKit.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::audio;

// Fixture that gives JSON text to the headless world's asset store under a name and then fetches
// the loaded asset by that name and type. The reference Load returns belongs to the store, so
// tests never free it.
class SoundAssets : public testing_support::HeadlessTest {
protected:
    template <class T>
    T& Load(const std::string& name, const std::string& json) {
        headless.assets().LoadText(name, json);
        return headless.assets().Get<T>(name);
    }
    // The message of the load error the text gives.
    std::string LoadFailure(const std::string& name, const std::string& json) {
        // Only engine::LoadError is turned into text; another exception type escapes and fails the
        // test. A load that succeeds returns "(loaded)", which matches none of the fragments the
        // tests look for, so the failure output says what went wrong.
        try {
            headless.assets().LoadText(name, json);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

TEST_F(SoundAssets, AnEffectIsSynthesisedWhenItLoads) {
    auto& fx = Load<SoundEffect>("Zap", R"({ "type": "SoundEffect", "volume": 0.5, "maxVoices": 2,
        "tones": [ { "waveform": "Square", "frequency": 880, "endFrequency": 220,
                     "duration": 0.1, "envelope": { "attack": 0, "decay": 0, "sustain": 1,
                                                    "release": 0.05 } },
                   { "waveform": "Noise", "frequency": 3000, "delay": 0.1, "duration": 0.1 } ] })");
    EXPECT_EQ(fx.maxVoices, 2);
    // The square layer ends at 0.1 + 0.05 = 0.15 s and the noise layer at 0.25 s, so the later
    // layer sets the buffer's length.
    const SoundBuffer& b = *fx.buffer();
    EXPECT_NEAR(b.seconds(), 0.1 + 0.1 + 0.05, 1e-3); // the noise layer's delay, hold, release
    // With no attack or decay and a sustain of 1 the square stands at full level from the start,
    // which leaves the effect's volume of 0.5 as the peak.
    EXPECT_NEAR(audio_test::Peak(b.samples, 0, 2000), 0.5f, 1e-3);
    // If the delayed noise were lost, the sound would end at 0.15 of 0.25 s, well short of nine
    // tenths.
    EXPECT_GT(audio_test::AudibleEnd(b.samples), b.frames() * 9 / 10);
}

TEST_F(SoundAssets, BrokenSoundsAreLoadErrorsNamingFileAndField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each fragment is a piece of the JSON path or of the wording, so a text that is refused for
    // some other reason does not pass. Array indices in the paths count from 0: "/tones/1" is the
    // second tone.
    const Case cases[] = {
        {R"({"type": "SoundEffect", "tones": [ {"waveform": "Organ"} ]})", "/tones/0/waveform"},
        {R"({"type": "SoundEffect", "tones": [ {}, {"frequency": -3} ]})", "/tones/1"},
        {R"({"type": "SoundEffect", "tones": [ {"envelope": {"sustain": 4}} ]})", "sustain"},
        {R"({"type": "SoundEffect", "tones": [ {"pitch": 3} ]})", "unknown field \"pitch\""},
        {R"({"type": "MusicLoop", "tracks": [ {"notes": [ {"pitch": "H2"} ]} ]})",
         "/tracks/0/notes/0"},
        {R"({"type": "MusicLoop", "tracks": [ {"notes": [ {"pitch": "C4", "beats": 0} ]} ]})",
         "at most 64 beats"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadFailure("Broken", c.json);
        // The store reports the asset name with ".json" added, although the text here never came
        // from disk.
        EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
}

TEST(Pitch, NoteNamesFollowEqualTemperament) {
    struct Case {
        const char* name;
        float hz;
    };
    // Each semitone is a factor of 2^(1/12) from A4 = 440 Hz: C4 lies nine below, 440 * 2^(-9/12)
    // = 261.626. The octave number goes with the letter before the accidental is applied, so Cb4
    // is B3 and not B4.
    for (Case c : {Case{"A4", 440.0f}, Case{"A3", 220.0f}, Case{"A5", 880.0f}, Case{"C4", 261.626f},
                   Case{"C#4", 277.183f}, Case{"Db4", 277.183f}, Case{"B3", 246.942f},
                   Case{"Cb4", 246.942f}, Case{"E2", 82.407f}}) {
        auto hz = Pitch::FromName(c.name);
        // Must be an ASSERT: the next line dereferences the result, which is empty for a name that
        // does not parse.
        ASSERT_TRUE(hz) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.01f) << c.name;
    }
    // In turn: nothing at all, no octave, an unknown letter, lower case, a double accidental,
    // trailing text, an accidental without an octave and a two-digit octave.
    for (const char* bad : {"", "A", "H4", "a4", "C##4", "C4x", "C#", "C10"})
        EXPECT_FALSE(Pitch::FromName(bad)) << bad;
}

TEST_F(SoundAssets, AMusicLoopLastsItsBeatsAndCarriesTailsIntoItsStart) {
    auto& music = Load<MusicLoop>("Tune", R"({ "type": "MusicLoop", "tempo": 120, "beats": 4,
        "tracks": [ { "tone": { "waveform": "Sine", "envelope":
                                { "attack": 0, "decay": 0, "sustain": 1, "release": 0.25 } },
                      "notes": [ { "pitch": "A4", "beat": 1, "beats": 1 },
                                 { "pitch": "A5", "beat": 3, "beats": 1 } ] } ] })");
    const SoundBuffer& b = *music.buffer();
    EXPECT_NEAR(b.seconds(), 2.0, 1e-4); // 4 beats at 2 a second
    // One beat is half a second here, so note positions in beats turn into frame ranges.
    const size_t beat = b.frames() / 4;
    // Beat 0 holds only the release of the note on beat 3, wrapped round.
    EXPECT_GT(audio_test::Peak(b.samples, 0, beat / 4), 0.3f);
    // The release lasts 0.25 s, half a beat, so the wrapped tail is over by the middle of beat 0
    // and exact silence must follow until the note on beat 1. The 10 frames absorb rounding.
    EXPECT_EQ(audio_test::Peak(b.samples, beat / 2 + 10, beat), 0.0f);
    // Each note at its own pitch.
    EXPECT_NEAR(audio_test::UpCrossings(b.samples, beat, 2 * beat) / 0.5, 440, 4);
    // A beat lasts 0.5 s, so crossings divided by 0.5 are Hz: 440 crossings in this beat mean 880
    // Hz.
    EXPECT_NEAR(audio_test::UpCrossings(b.samples, 3 * beat, 4 * beat) / 0.5, 880, 4);
}

// Unlike a broken sound, a bad mixer setting does not stop the load. Zero voices become 1, a
// ceiling of 3 falls back to the default, and the valid music gain passes through untouched.
TEST_F(SoundAssets, MixerSettingsOutOfRangeAreCorrectedAndLogged) {
    auto& s = Load<MixerSettings>("Mix", R"({ "type": "MixerSettings", "voices": 0,
        "ceiling": 3, "musicGain": 0.25 })");
    MixerOptions o = s.Options();
    EXPECT_EQ(o.voices, 1);
    EXPECT_FLOAT_EQ(o.ceiling, MixerOptions{}.ceiling);
    EXPECT_FLOAT_EQ(o.musicGain, 0.25f);
    EXPECT_TRUE(log().Contains("voices must lie in 1..256")) << "the problem is logged";
}

// Adds a short effect limited to two voices and a two-beat loop to the store before each test.
class AudioSystemTest : public SoundAssets {
protected:
    void SetUp() override {
        Load<SoundEffect>("Blip", R"({ "type": "SoundEffect", "maxVoices": 2,
            "tones": [ { "frequency": 600, "duration": 0.05 } ] })");
        Load<MusicLoop>("Loop", R"({ "type": "MusicLoop", "tempo": 240, "beats": 2,
            "tracks": [ { "notes": [ { "pitch": "C4" }, { "pitch": "E4", "beat": 1 } ] } ] })");
    }
    SoundEffect& blip() { return headless.assets().Get<SoundEffect>("Blip"); }
    MusicLoop& loop() { return headless.assets().Get<MusicLoop>("Loop"); }
    AudioSystem& audio() { return AudioSystem::Of(world()); }
    // Takes the place of an audio device by pulling samples straight from the system. Each call
    // goes on from where the previous one stopped, so the order of Render calls and switches
    // matters in the tests.
    std::vector<float> Render(size_t frames) {
        std::vector<float> out(frames);
        audio().Render(out.data(), frames);
        return out;
    }
};

TEST_F(AudioSystemTest, EffectsPlayTheirBufferAndHonourTheirVoiceLimit) {
    VoiceHandle v = audio().PlayEffect(blip());
    // The voice plays the very buffer the asset owns, compared by address.
    EXPECT_EQ(audio().mixer().BufferOf(v), blip().buffer().get());
    for (int i = 0; i < 5; ++i)
        audio().PlayEffect(blip());
    // Six requests were made in total, but maxVoices is 2.
    EXPECT_EQ(audio().mixer().activeVoices(), 2);
    // Both voices began before anything was rendered, so they run in step and the mix must fall
    // silent at the same frame as the buffer itself. The extra 100 frames would show a voice that
    // ran on.
    auto out = Render(blip().buffer()->frames() + 100);
    EXPECT_EQ(audio_test::AudibleEnd(out), audio_test::AudibleEnd(blip().buffer()->samples));
}

TEST_F(AudioSystemTest, SwitchesAreHonouredAtOnce) {
    audio().PlayMusic(loop());
    audio().PlayEffect(blip());
    audio().SetEffectsEnabled(false);
    EXPECT_FALSE(audio().PlayEffect(blip())) << "no voice while effects are off";
    // The refused request is counted as well: one played, one turned away.
    EXPECT_EQ(audio().effectRequests(), 2u);
    // What still rings is silenced too: only the music is heard.
    auto out = Render(200);
    // The loop began at its first frame, so frame 100 of the output is its sample 100 scaled by
    // the limiter. Anything left of the effect would add to it.
    EXPECT_FLOAT_EQ(out[100], loop().buffer()->samples[100] * audio().mixer().limiter().gain());

    audio().SetMusicEnabled(false);
    EXPECT_EQ(audio_test::Peak(Render(1000)), 0.0f);
    EXPECT_TRUE(audio().musicPlaying()) << "keeps time while off";
    audio().SetMusicEnabled(true);
    // Switching music back on needs no new PlayMusic, because the loop's voice was kept.
    EXPECT_GT(audio_test::Peak(Render(1000)), 0.1f);

    audio().SetMuted(true);
    EXPECT_EQ(audio_test::Peak(Render(1000)), 0.0f);
}

TEST_F(AudioSystemTest, MusicStartsOnceAndConfigureKeepsTheSwitches) {
    audio().PlayMusic(loop());
    audio().PlayMusic(loop());
    // Asking for the loop that is already playing adds no second voice.
    EXPECT_EQ(audio().mixer().activeVoices(), 1);
    audio().SetEffectsEnabled(false);
    auto& s = Load<MixerSettings>("Mix", R"({ "type": "MixerSettings", "voices": 6 })");
    audio().Configure(s);
    EXPECT_EQ(audio().mixer().voiceCount(), 6);
    EXPECT_FALSE(audio().effectsEnabled());
    // Configure ends the music but keeps the effects switch, so a caller has to start the loop
    // again afterwards.
    EXPECT_FALSE(audio().musicPlaying());
    audio().PlayMusic(loop());
    audio().StopMusic();
    EXPECT_FALSE(audio().musicPlaying());
}

} // namespace
