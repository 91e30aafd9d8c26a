// The game's sounds as the player hears them: each moment of play starts its own effect, and
// what the mixer puts out for it lasts as long as that effect; the settings panel's sound and
// music switches are stored and honoured at once.
#include "tests/support/ScenarioFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/SceneUI.h"
#include "framework/Settings.h"
#include "framework/Statistics.h"
#include "framework/StoredKeys.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SuperHeroMerger.h"
#include "heroes/SuperHeroPooling_SO.h"
#include "services/SoundCues.h"
#include "tests/engine/audio/AudioTestKit.h"

using testing_support::ScenarioTest;

namespace {

using engine::audio::AudioSystem;
using engine::audio::SoundEffect;
using engine::audio::VoiceHandle;

// Shared ground for the sound tests: boots the game past its first level, turns names into touches
// on the screen, and isolates a single voice in the mixer so that what it puts out can be
// measured.
class SoundTest : public ScenarioTest {
protected:
    void SetUp() override {
        Statistics::SetCurrentLevelNumber(1); // past the first level's lessons
        Statistics::SetPlayerLevel(2);
    }
    // Anything a test wants in force at boot, such as a stored switch, has to be set before this
    // call.
    void Start() {
        Boot();
        StepUntil([&] { return Gun().CanShoot; }, 10);
    }
    AudioSystem& audio() { return AudioSystem::Of(world()); }
    // Both lookups search the world afresh on each call and dereference what they find, so they
    // need a booted game scene.
    Brackenfold::SoundCues& cues() { return *world().FindObjectOfType<Brackenfold::SoundCues>(); }
    SceneUI& ui() { return *world().FindObjectOfType<SceneUI>(); }
    My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour& Gun() {
        return *LevelRoot()
                    .GetComponentInChildren<
                        My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour>();
    }
    // Empty slots, destroyed entities and inactive ones are passed over, so a control under a
    // switched-off parent counts as absent. Among several active entities of one name the first in
    // scene order wins.
    engine::Entity* Find(const char* name) {
        for (const auto& e : world().activeScene().entities())
            if (e && !e->destroyed() && e->activeInHierarchy() && e->name() == name) return e.get();
        return nullptr;
    }
    // Press and release each get a frame of their own, so the game sees the pointer held down
    // before it is let go.
    void TouchAt(engine::Vec2 at) {
        auto& input = world().System<engine::InputSystem>();
        input.QueuePointerDown(at, engine::PointerKind::Touch);
        Step(1, kFrame);
        input.QueuePointerUp(at, engine::PointerKind::Touch);
        Step(1, kFrame);
    }
    // Touches the centre of the control's screen rectangle: x 100 and width 80 give 140. A failed
    // assertion leaves only this helper; the calling test runs on.
    void Tap(const char* name) {
        engine::Entity* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        const engine::Rect r = e->GetComponent<engine::RectTransform>()->screenRect();
        TouchAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    // A release over the arena fires the gun.
    void Launch() { TouchAt({540, 900}); }
    Enemy& AnEnemy() {
        EXPECT_TRUE(StepUntil([&] { return !LiveEnemies().empty(); }, 30)) << "no enemy came";
        return *LiveEnemies().front();
    }
    // What the switch shows of its state.
    std::string StateText(const char* button) {
        // A missing button yields a readable placeholder instead of a null access, so the
        // comparison that follows fails with that text in its message.
        engine::Entity* e = Find(button);
        if (!e) return "(no " + std::string(button) + ")";
        // The switch shows its state as a text or as a picture.
        for (engine::Entity* child : e->children()) {
            // Children are taken in order, so a picture on an earlier child is returned before a
            // later "State" text is reached.
            if (child->name() == "State") return child->GetComponent<engine::Text>()->text;
            if (auto* icon = child->GetComponent<engine::Image>(); icon && !icon->sprite.empty())
                return icon->sprite;
        }
        return "(no state)";
    }
    // Steps until a voice plays `fx` (at most `seconds`).
    VoiceHandle WaitForVoice(SoundEffect& fx, double seconds) {
        VoiceHandle v;
        StepUntil(
            [&] {
                // Voices are matched by the sample buffer they play, which is how one effect is
                // told from another. On a timeout the handle is left as the last failed search
                // gave it and tests false.
                v = audio().mixer().Find(fx.buffer().get());
                return static_cast<bool>(v);
            },
            seconds);
        return v;
    }
    // Renders the mix with only `voice` left in it until the voice ends.
    std::vector<float> HearAlone(VoiceHandle voice) {
        auto& mixer = audio().mixer();
        // Rendering straight from the mixer lets no game time pass, so play starts no further
        // sounds meanwhile.
        mixer.StopAllBut(voice);
        std::vector<float> heard, chunk(512);
        // The cap of 20 * kSampleRate samples ends the loop even for a voice that repeats. Samples
        // come in whole chunks: a voice with 1000 left yields 1024, so callers compare audible
        // start and end, not the vector's size.
        while (mixer.IsPlaying(voice) && heard.size() < 20u * engine::audio::kSampleRate) {
            mixer.Render(chunk.data(), chunk.size());
            heard.insert(heard.end(), chunk.begin(), chunk.end());
        }
        return heard;
    }
};

// What the test does to the game, kept apart from the effect expected of it: Launch serves two
// cues, and None leaves the game to play on by itself.
enum class Moment {
    Launch,
    HitEnemy,
    KillEnemy,
    Merge,
    GateFalls,
    Win,
    Lose,
    CountCoins,
    Tap,
    None
};

struct Cue {
    const char* name;
    // A pointer to member, because the table of cues is built before any world exists; each test
    // applies it to the SoundCues of its own scene.
    Brackenfold::SoundCues::Effect Brackenfold::SoundCues::*effect;
    Moment moment;
    double within; // seconds of play until it is heard
};

// GoogleTest finds this through the namespace of Cue and prints the name for a parameter instead
// of its raw bytes.
void PrintTo(const Cue& cue, std::ostream* os) {
    *os << cue.name;
}

class SoundCue : public SoundTest, public ::testing::WithParamInterface<Cue> {
protected:
    // Each moment of play brought about the way the game brings it about.
    void Bring(Moment m) {
        auto& db = world().assets();
        switch (m) {
        case Moment::Launch:
            Launch();
            break;
        case Moment::HitEnemy:
            // A single point is meant to hurt without killing; the million in the next case is
            // meant to exceed any enemy's health.
            AnEnemy().health->TakeDamage(1);
            break;
        case Moment::KillEnemy:
            AnEnemy().health->TakeDamage(1e6f);
            break;
        case Moment::Merge:
            // Merging is asked of the merger asset directly, so no two heroes have to meet on the
            // field first.
            db.Get<My::Scriptables::Managers::SuperHeroMerger>("SuperHeroMerger")
                .Merge({0, 1, 0}, {1, 0, 0, 0},
                       &db.Get<My::Scriptables::Pooling::SuperHeroPooling_SO>("RookieHeroes"),
                       {0, 0, 0}, &db.Get<engine::Material>("HeroBlue"));
            break;
        case Moment::GateFalls:
            ui().LosingWindow().Loose(Front());
            break;
        case Moment::Win:
            Front().Win();
            break;
        case Moment::Lose:
            // Defeat takes two calls: the first is the one the GateFalls case makes, and the
            // second, after a second of play, brings the final loss.
            ui().LosingWindow().Loose(Front());
            StepSeconds(1);
            ui().LosingWindow().LooseForRealXD();
            break;
        case Moment::CountCoins:
            Front().Win();
            // The victory window appears after a delay, and its stop button has to be there for
            // the tap. Stopping the dial grants the reward whose coins are then counted.
            StepSeconds(2);
            Tap("Bonus Stop Button");
            break;
        case Moment::Tap:
            Tap("Settings Button");
            break;
        case Moment::None:
            break;
        }
    }
};

TEST_P(SoundCue, PlaysItsEffectForTheEffectsLength) {
    const Cue& cue = GetParam();
    Start();
    SoundEffect* fx = (cues().*cue.effect).Get();
    ASSERT_NE(fx, nullptr) << "the game scene gives " << cue.name << " no sound";
    // Clears voices left from the start of the level, so one found later for this effect was
    // started after this point.
    audio().mixer().StopAll();
    Bring(cue.moment);
    const VoiceHandle voice = WaitForVoice(*fx, cue.within);
    ASSERT_TRUE(voice) << cue.name << " was not heard";

    const std::vector<float>& made = fx->buffer()->samples;
    const std::vector<float> heard = HearAlone(voice);
    const size_t start = audio_test::AudibleStart(heard);
    ASSERT_LT(start, heard.size()) << "silent";
    // Equal starts mean the voice is heard from its first sample, which needs the voice to be
    // still unplayed when HearAlone() begins.
    EXPECT_EQ(start, audio_test::AudibleStart(made));
    // Two samples of slack: an effect whose sound ends at sample 22050 passes with anything from
    // 22048 to 22052.
    EXPECT_NEAR(static_cast<double>(audio_test::AudibleEnd(heard)),
                static_cast<double>(audio_test::AudibleEnd(made)), 2.0);
    // The small margin allows for float rounding at the limiter's ceiling.
    EXPECT_LE(audio_test::Peak(heard), audio().mixer().limiter().ceiling() + 1e-6f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The last number of a cue is its longest wait in seconds of play, long where enemies must first
// walk up. The closing lambda turns the cue's name into the test's suffix, as in "/HeroShot", so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Moments, SoundCue,
    ::testing::Values(Cue{"Launch", &Brackenfold::SoundCues::launch, Moment::Launch, 1},
                      // A launched hero fires once an enemy walks into its reach.
                      Cue{"HeroShot", &Brackenfold::SoundCues::heroShot, Moment::Launch, 40},
                      Cue{"EnemyHit", &Brackenfold::SoundCues::enemyHit, Moment::HitEnemy, 1},
                      Cue{"EnemyDeath", &Brackenfold::SoundCues::enemyDeath, Moment::KillEnemy, 1},
                      Cue{"Merge", &Brackenfold::SoundCues::merge, Moment::Merge, 1},
                      // The enemies walk up and shoot at the gate on their own.
                      Cue{"GateHit", &Brackenfold::SoundCues::gateHit, Moment::None, 60},
                      Cue{"GateFall", &Brackenfold::SoundCues::gateFall, Moment::GateFalls, 1},
                      Cue{"Win", &Brackenfold::SoundCues::win, Moment::Win, 1},
                      Cue{"Lose", &Brackenfold::SoundCues::lose, Moment::Lose, 3},
                      Cue{"CoinCount", &Brackenfold::SoundCues::coinCount, Moment::CountCoins, 3},
                      Cue{"ButtonTap", &Brackenfold::SoundCues::buttonTap, Moment::Tap, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, TheMusicLoopPlaysFromTheStart) {
    Start();
    ASSERT_TRUE(cues().music);
    // There is no waiting here: the loop must already be playing when Start() returns.
    const VoiceHandle music = audio().mixer().Find(cues().music->buffer().get());
    ASSERT_TRUE(music);
    audio().mixer().StopAllBut(music);
    std::vector<float> out(static_cast<size_t>(engine::audio::kSampleRate));
    audio().Render(out.data(), out.size());
    EXPECT_GT(audio_test::Peak(out), 0.05f);
}

TEST_F(SoundTest, TheSoundSwitchIsStoredAndHonouredAtOnce) {
    Start();
    Tap("Settings Button");
    StepSeconds(1); // the panel takes touches once it has faded in
    const std::string shownOn = StateText("Sound Button");
    SoundEffect& tap = *cues().buttonTap;

    Tap("Sound Button");
    EXPECT_FALSE(Settings::SoundEnabled());
    // The fallback is the opposite of the expected value, so a key that was not stored reads 1 and
    // fails. The check after switching back on uses 0 for the same reason.
    EXPECT_EQ(engine::Prefs::Current().GetInt(StoredKeys::SoundEnabled, 1), 0);
    EXPECT_FALSE(audio().effectsEnabled());
    EXPECT_NE(StateText("Sound Button"), shownOn);
    EXPECT_TRUE(Settings::MusicEnabled()) << "the other switch is left alone";
    // The taps so far may have left their own sound in the mixer, which the search below would
    // mistake for a new one.
    audio().mixer().StopAll();
    const auto asked = audio().effectRequests();
    Tap("Vibration Button");
    EXPECT_GT(audio().effectRequests(), asked) << "the tap still asks for its sound";
    EXPECT_FALSE(audio().mixer().Find(tap.buffer().get())) << "but nothing plays it";

    Tap("Sound Button");
    EXPECT_TRUE(Settings::SoundEnabled());
    EXPECT_EQ(engine::Prefs::Current().GetInt(StoredKeys::SoundEnabled, 0), 1);
    EXPECT_EQ(StateText("Sound Button"), shownOn);
    // The mixer was emptied while effects were off, so this voice comes from the tap that switched
    // them on again.
    EXPECT_TRUE(audio().mixer().Find(tap.buffer().get())) << "switching on is confirmed by a tap";
}

TEST_F(SoundTest, TheMusicSwitchSilencesTheLoopAndBringsItBack) {
    Start();
    Tap("Settings Button");
    StepSeconds(1);
    const VoiceHandle music = audio().mixer().Find(cues().music->buffer().get());
    ASSERT_TRUE(music);
    const std::string shownOn = StateText("Music Button");
    std::vector<float> out(static_cast<size_t>(engine::audio::kSampleRate));

    Tap("Music Button");
    EXPECT_FALSE(Settings::MusicEnabled());
    EXPECT_EQ(engine::Prefs::Current().GetInt(StoredKeys::MusicEnabled, 1), 0);
    EXPECT_NE(StateText("Music Button"), shownOn);
    EXPECT_TRUE(Settings::SoundEnabled());
    // Effects are still enabled and the tap on the switch makes a sound; with that voice left in,
    // the peak would not be exactly zero.
    audio().mixer().StopAllBut(music);
    audio().Render(out.data(), out.size());
    EXPECT_EQ(audio_test::Peak(out), 0.0f);

    Tap("Music Button");
    EXPECT_TRUE(Settings::MusicEnabled());
    EXPECT_EQ(StateText("Music Button"), shownOn);
    // The handle from before the switch still names the loop, so switching off mutes the voice
    // without ending it. Dropping the other voices keeps the second tap's sound from passing for
    // music.
    audio().mixer().StopAllBut(music);
    audio().Render(out.data(), out.size());
    EXPECT_GT(audio_test::Peak(out), 0.05f);
}

TEST_F(SoundTest, StoredSwitchesAreHonouredFromTheStart) {
    // Stored before the boot, so the audio system has to pick both up while starting, with no tap
    // on a switch.
    Settings::SetSoundEnabled(false);
    Settings::SetMusicEnabled(false);
    Start();
    EXPECT_FALSE(audio().effectsEnabled());
    EXPECT_FALSE(audio().musicEnabled());
    // Both show their off state ("OFF" or an "..._off" picture).
    for (const char* b : {"Sound Button", "Music Button"}) {
        // Read while the settings panel is still closed, so the buttons must be active in the
        // hierarchy even then. StateText()'s placeholders contain no "off" and would fail the
        // check.
        std::string shown = StateText(b);
        std::transform(shown.begin(), shown.end(), shown.begin(), ::tolower);
        EXPECT_NE(shown.find("off"), std::string::npos) << b << " shows " << shown;
    }
    Tap("Settings Button");
    StepSeconds(1);
    const std::string shownOff = StateText("Music Button");
    Tap("Music Button");
    EXPECT_TRUE(audio().musicEnabled());
    EXPECT_NE(StateText("Music Button"), shownOff);
    // Turning the music back on must leave the stored sound switch off.
    EXPECT_FALSE(audio().effectsEnabled());
}

} // namespace
