// Pitch: a note's frequency, authored as a note name ("A4", "C#3", "Eb5"; octave 4 holds the
// A of 440 Hz) or as a number of Hz. Anything else is a load error naming the file and field.
#pragma once

#include "engine/core/FieldCodec.h"

#include <optional>
#include <string_view>

namespace engine::audio {

struct Pitch {
    float hertz = 440.0f;

    // The frequency of a note name in equal temperament; none for a malformed name.
    static std::optional<float> FromName(std::string_view name);
};

} // namespace engine::audio

namespace engine {
template <>
struct FieldCodec<audio::Pitch> {
    static void Load(audio::Pitch& out, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace engine
