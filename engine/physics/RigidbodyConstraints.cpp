/*
 * Turns authored JSON into a set of freeze flags. Load takes an integer bit sum, an array of names
 * or a single name, and both name forms go through ByName, which searches kNames for an exact
 * match. Bad input is reported through the load context, and the code relies on that failure call
 * not returning.
 */
#include "engine/physics/RigidbodyConstraints.h"

#include <array>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<const char*, RigidbodyConstraints>, 10> kNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

RigidbodyConstraints ByName(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a constraint name, got " + JsonKind(j));
    std::string name = j.get<std::string>();
    for (const auto& [n, value] : kNames)
        if (name == n) return value;
    std::string known;
    for (const auto& [n, value] : kNames)
        known += (known.empty() ? "" : ", ") + std::string(n);
    // The message lists the accepted names from kNames, so a name added to the table shows up here
    // as well.
    ctx.Fail("unknown constraint \"" + name + "\" (one of: " + known + ")");
}

} // namespace

void FieldCodec<RigidbodyConstraints>::Load(RigidbodyConstraints& out, const nlohmann::json& j,
                                            LoadContext& ctx) {
    constexpr auto all = static_cast<long long>(RigidbodyConstraints::FreezeAll);
    if (j.is_number_integer()) {
        long long v = j.get<long long>();
        // FreezeAll covers bits 1 to 6, so 18 (2 + 16) passes as FreezePositionX with
        // FreezeRotationX, while 1 is rejected because bit 0 belongs to no flag.
        if (v < 0 || (v & ~all) != 0)
            ctx.Fail("constraints as a number are a sum of freeze flags (2 to 64, all: 126), got " +
                     std::to_string(v));
        out = static_cast<RigidbodyConstraints>(v);
        return;
    }
    if (j.is_array()) {
        RigidbodyConstraints value = RigidbodyConstraints::None;
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.At(i);
            // Flags are OR-ed together, so repeated or overlapping names do no harm and an empty
            // list gives None.
            value = value | ByName(j[i], ctx);
        }
        out = value;
        return;
    }
    if (j.is_string()) {
        out = ByName(j, ctx);
        return;
    }
    ctx.Fail("expected a list of constraint names or a number, got " + JsonKind(j));
}

} // namespace engine
