// The effects only show the game: the bot plays the same levels to the same end, digest and
// all, with every effect in place as with none of them.
#include "tests/app/InProcessRun.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened yields empty text, which the parser rejects by throwing, so a bad
// path ends the test and never passes as an empty document.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// anyone reads it.
void WriteJson(const fs::path& p, const json& j) {
    std::ofstream(p) << j.dump(1);
}

// The key is checked first because indexing a const json object with a missing key is undefined.
bool Is(const json& node, const char* key, const json& value) {
    return node.contains(key) && node[key] == value;
}

// Drops every cosmetic entity and every authored call to the enemies' effect asset.
bool Strip(json& node) {
    // Becomes true when something was removed at any depth; the caller rewrites only those files.
    bool changed = false;
    if (node.is_array()) {
        for (auto it = node.begin(); it != node.end();) {
            // Only objects that are elements of an array can be dropped. One held under a key is
            // searched but stays.
            const bool effect = it->is_object() && (Is(*it, "cosmetic", json(true)) ||
                                                    Is(*it, "target", json("@EnemyHitEffects")));
            if (effect) {
                // erase returns the element after the removed one, so the iterator must not be
                // advanced again.
                it = node.erase(it);
                changed = true;
            } else {
                // The recursive call stands first so that short-circuiting cannot skip it once
                // something has changed.
                changed = Strip(*it) || changed;
                ++it;
            }
        }
    } else if (node.is_object()) {
        for (auto& [key, value] : node.items())
            changed = Strip(value) || changed;
    }
    return changed;
}

class EffectsLeaveTheGameAlone : public app_test::ProgramRunTest {
protected:
    EffectsLeaveTheGameAlone() : ProgramRunTest("herogate-effects-") {}

    std::string Play(const std::string& assets, const std::string& name) {
        // Each run gets a data folder of its own, so neither starts from what the other saved.
        app::Options o = BotOptions(3, 3, Scratch(name + "-data"));
        o.assetsDir = assets;
        app_test::Outcome r = app_test::InProcess(o);
        EXPECT_EQ(r.code, 0) << r.out;
        return r.out;
    }
};

TEST_F(EffectsLeaveTheGameAlone, TheSameRunWithAndWithoutEffects) {
    // Stripping rewrites files in place, so it works on a copy of the shipped assets.
    const fs::path bare = Scratch("bare-assets");
    fs::copy(HEROGATE_ASSETS_DIR, bare, fs::copy_options::recursive);
    int stripped = 0;
    for (const auto& entry : fs::recursive_directory_iterator(bare)) {
        if (entry.path().extension() != ".json") continue;
        json j = ReadJson(entry.path());
        if (Strip(j)) {
            WriteJson(entry.path(), j);
            ++stripped;
        }
    }
    fs::remove_all(bare / "effects");
    // Without this floor, a Strip that matched nothing would leave two runs of much the same
    // assets, and their equality would prove little.
    ASSERT_GE(stripped, 5) << "the game scene and the enemy templates carry effects";

    const std::string with = Play(HEROGATE_ASSETS_DIR, "with");
    const std::string without = Play(bare.string(), "without");
    // Two outputs that both lack a digest could also be equal, so its presence is checked first.
    ASSERT_NE(with.find("hash: "), std::string::npos) << with;
    EXPECT_EQ(with, without);
}

} // namespace
