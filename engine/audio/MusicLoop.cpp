/*
 * Loads music loops and synthesises each into one buffer that can repeat without a seam. The codec
 * for a note checks its timing and volume as it is read; Render then walks tracks and notes,
 * converts beats to frames and has Synthesizer::AddTone mix each note in with wrapping on.
 * OnLoaded renders at load, and buffer() renders on first use for a loop that has no buffer yet.
 */
#include "engine/audio/MusicLoop.h"

#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <typeindex>

HG_RECORD(engine::audio::MusicNote) {
    using engine::audio::MusicNote;
    t.Field("pitch", &MusicNote::pitch);
    t.Field("beat", &MusicNote::beat);
    t.Field("beats", &MusicNote::beats);
    t.Field("volume", &MusicNote::volume);
}
HG_RECORD(engine::audio::MusicTrack) {
    using engine::audio::MusicTrack;
    t.Field("tone", &MusicTrack::tone);
    t.Field("notes", &MusicTrack::notes);
}
HG_ASSET(engine::audio::MusicLoop) {
    using engine::audio::MusicLoop;
    t.Field("tempo", &MusicLoop::tempo);
    t.Field("beats", &MusicLoop::beats);
    t.Field("volume", &MusicLoop::volume);
    t.Field("tracks", &MusicLoop::tracks);
}

namespace engine {

void FieldCodec<audio::MusicNote>::Load(audio::MusicNote& out, const nlohmann::json& j,
                                        LoadContext& ctx) {
    // The fields must be read before the checks below, which look at the values in the record.
    LoadRecord(&out, std::type_index(typeid(audio::MusicNote)), j, ctx);
    if (!std::isfinite(out.beat) || out.beat < 0) ctx.Fail("a note's beat must not be negative");
    if (!std::isfinite(out.beats) || out.beats <= 0 || out.beats > 64)
        ctx.Fail("a note must last more than 0 and at most 64 beats");
    if (!std::isfinite(out.volume) || out.volume < 0)
        ctx.Fail("a note's volume must not be negative");
}

} // namespace engine

namespace engine::audio {

// Builds a fresh buffer and swaps it in at the end, so whoever still holds the old pointer keeps
// its samples unchanged.
void MusicLoop::Render() {
    auto b = std::make_shared<SoundBuffer>();
    // A loop of 0 beats or with no tempo would be endless silence: it plays nothing.
    if (!(tempo > 0 && tempo <= 400 && beats > 0 && beats <= 256)) {
        Log::Error("The music loop \"" + name() +
                   "\" needs a tempo in 1..400 and 1..256 beats: it stays silent");
    } else {
        // At tempo 120 a beat lasts 0.5 s, so 16 beats make 8 s, or 352800 samples at 44100 Hz.
        const double secondsPerBeat = 60.0 / tempo;
        b->samples.assign(static_cast<size_t>(std::llround(seconds() * b->sampleRate)), 0.0f);
        uint32_t seed = 0x68E31DA4u;
        for (const MusicTrack& track : tracks)
            for (const MusicNote& note : track.notes) {
                // A copy, because each note sets its own duration and scales the volume, and the
                // track's tone must stay as authored for the next note.
                SynthTone tone = track.tone;
                tone.duration = static_cast<float>(note.beats * secondsPerBeat);
                tone.volume *= note.volume;
                const auto start =
                    static_cast<size_t>(std::llround(note.beat * secondsPerBeat * b->sampleRate));
                // A note that starts past the end is folded back: beat 18 of a 16-beat loop sounds
                // at beat 2.
                Synthesizer::AddTone(tone, b->samples, start % b->samples.size(), b->sampleRate,
                                     seed, note.pitch.hertz, true);
                // Moves the seed on for each note, so noise notes differ from one another yet come
                // out the same at every render.
                seed = seed * 747796405u + 2891336453u;
            }
        for (float& s : b->samples)
            s *= volume;
    }
    // Set even when the settings were refused: the empty buffer stops buffer() from rendering, and
    // logging, again.
    buffer_ = std::move(b);
}

const std::shared_ptr<const SoundBuffer>& MusicLoop::buffer() {
    if (!buffer_) Render();
    return buffer_;
}

} // namespace engine::audio
