// A recorded run: what the game started from (seed, options, screen, stored preferences), every
// input event from outside the game with the frame it came before, the frame deltas that were
// not the usual one, state digests along the way and at the end.
//
// The file is text, one record a line, fields separated by single blanks; keys, control paths
// and strings escape every byte outside '!'..'~' (and '%') as %XX, an empty one is "%"; floats
// are written as the 8 hex digits of their bits, so they come back exact. The last line is
// "end" and a 64-bit FNV-1a digest of every byte before it, so damage anywhere is found.
//
// Frame numbers count the frames run before: events of frame N are queued when N frames have
// run, the delta of frame N is the one handed to the next frame, a check of frame N is the
// digest once N frames have run.
#pragma once

#include "app/StoredPrefs.h"
#include "engine/input/InputEventRecord.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Every problem with a replay file; the message starts with the file's name.
class ReplayFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayInput {
    uint64_t frame = 0;
    engine::InputEventRecord event;
    bool operator==(const ReplayInput&) const = default;
};

struct ReplayDelta {
    uint64_t frame = 0;
    float seconds = 0;
    bool operator==(const ReplayDelta&) const = default;
};

struct ReplayCheck {
    uint64_t frame = 0;
    uint64_t hash = 0;
    bool operator==(const ReplayCheck&) const = default;
};

struct ReplayFile {
    static constexpr int kVersion = 1;
    // Longest run a file may ask for (about 19 days at 60 frames a second).
    static constexpr uint64_t kMaxFrames = 100'000'000;

    uint64_t seed = 1;
    std::string ads = "none";
    // Levels the bot was asked for; 0 when a player played.
    int autoplayLevels = 0;
    int screenWidth = 1080, screenHeight = 1920;
    float screenDpi = 0;
    // The delta of every frame not listed in `deltas`.
    float frameDelta = 1.0f / 60.0f;
    uint64_t frames = 0;
    std::vector<StoredPref> prefs;
    std::vector<ReplayInput> inputs; // by frame, in the order queued
    std::vector<ReplayDelta> deltas; // by frame
    std::vector<ReplayCheck> checks; // by frame
    uint64_t finalHash = 0;

    bool operator==(const ReplayFile&) const = default;
};

// Reads a file's bytes; throws ReplayFileError naming `fileName`, the line and the problem.
ReplayFile Parse(std::string_view bytes, const std::string& fileName);
std::string Serialize(const ReplayFile& replay);
// Closes a body of whole lines with the "end" line carrying its digest.
std::string Seal(std::string body);

// From and to disk; I/O problems are ReplayFileErrors too.
ReplayFile LoadReplayFile(const std::string& path);
void SaveReplayFile(const ReplayFile& replay, const std::string& path);

} // namespace app
