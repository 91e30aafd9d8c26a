// MusicLoop: a shared asset holding a short piece that repeats, authored as tracks of notes
// (each track one instrument: a tone re-pitched for every note) on a beat grid, synthesised
// into one seamless loop when the asset loads: notes that ring past the loop's end carry over
// into its start.
//   { "type": "MusicLoop", "tempo": 112, "beats": 16, "volume": 0.4,
//     "tracks": [ { "tone": { "waveform": "Triangle", ... },
//                   "notes": [ { "pitch": "C3", "beat": 0, "beats": 1 }, ... ] } ] }
#pragma once

#include "engine/audio/Pitch.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SynthTone.h"
#include "engine/core/Asset.h"

#include <memory>
#include <vector>

namespace engine::audio {

struct MusicNote {
    Pitch pitch;
    float beat = 0;  // where it starts
    float beats = 1; // how long it is held (its release follows)
    float volume = 1;
};

struct MusicTrack {
    SynthTone tone; // its frequency is replaced by each note's pitch, its duration by the note's
    std::vector<MusicNote> notes;
};

class MusicLoop : public Asset {
public:
    float tempo = 120; // beats per minute
    float beats = 16;  // the loop's length
    float volume = 1;
    std::vector<MusicTrack> tracks;

    void OnLoaded() override { Render(); }
    void Render();
    const std::shared_ptr<const SoundBuffer>& buffer();
    double seconds() const { return tempo > 0 ? beats * 60.0 / tempo : 0.0; }

private:
    std::shared_ptr<const SoundBuffer> buffer_;
};

} // namespace engine::audio

namespace engine {
template <>
struct FieldCodec<audio::MusicNote> {
    static void Load(audio::MusicNote& out, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace engine
