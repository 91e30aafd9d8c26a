/*
 * Checks that type registration keeps up with the sources and the shipped assets. One test scans
 * the source tree as text for description macros and looks up each name it finds in the shared
 * TypeRegistry, so a type that was described but not listed shows up by name and file. The others
 * call registration again to see that nothing changes, and load the asset folder in a headless
 * world. They rely on the types being registered before they start.
 */
#include "game/RegisterGameTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Described {
    std::string name; // as the description spells it
    // Relative to the scanned root; used only to point to the source in a failure message.
    std::string file;
};

// The type a line describes ("HG_COMPONENT(My::X) {", "HG_ENUM(My::E, ...") or "".
std::string DescribedBy(const std::string& line) {
    // Only a macro at the very start of a line counts, so indented or commented-out ones are
    // passed over.
    if (line.rfind("HG_", 0) != 0) return "";
    const size_t open = line.find('(');
    if (open == std::string::npos) return "";
    const std::string macro = line.substr(3, open - 3);
    // An enum's name is followed by its values, so it ends at the first comma; the other macros
    // hold just the name and end at the bracket.
    const char end = macro == "ENUM" ? ',' : ')';
    if (end == ')' && macro != "COMPONENT" && macro != "ASSET" && macro != "RECORD" &&
        macro != "ABSTRACT")
        return "";
    const size_t close = line.find(end, open);
    if (close == std::string::npos) return "";
    // For "HG_ENUM(My::E, ..." the bracket is at 7 and the comma at 13, so the 5 characters from 8
    // on give "My::E".
    std::string name = line.substr(open + 1, close - open - 1);
    std::erase(name, ' ');
    return name;
}

// Every HG_COMPONENT, HG_ASSET, HG_RECORD, HG_ABSTRACT and HG_ENUM of the program's sources:
// the tests' own types, benchmarks, fuzz targets and build folders left out.
std::vector<Described> DescribedTypes(const fs::path& root) {
    std::vector<Described> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
            // The names are tested only at depth 0, so a folder called tests deeper in the tree is
            // still scanned.
            if (it.depth() == 0 && (name == "tests" || name == "bench" || name == "fuzz" ||
                                    name.rfind("build", 0) == 0 || name[0] == '.'))
                it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(it->path());
        std::string line;
        while (std::getline(in, line)) {
            if (std::string type = DescribedBy(line); !type.empty())
                found.push_back({type, fs::relative(it->path(), root).string()});
        }
    }
    return found;
}

TEST(RegisterGameTypes, EveryTypeDescribedInTheSourcesIsRegistered) {
    const std::vector<Described> described = DescribedTypes(HEROGATE_SOURCE_DIR);
    std::vector<std::string> names;
    for (const Described& d : described)
        names.push_back(d.name);
    // The scan sees the engine's types and the game's, enums and nested records included.
    ASSERT_THAT(names, testing::IsSupersetOf({"engine::Entity", "engine::Canvas::RenderMode",
                                              "My::Characters::Enemy::Enemy",
                                              "My::Characters::Enemy::DieEffect"}));
    // Uses EXPECT so that one run lists all unregistered types rather than stopping at the first.
    for (const Described& d : described)
        EXPECT_TRUE(engine::TypeRegistry::Get().IsRegistered(d.name))
            << d.file << ": " << d.name
            << " is described but its folder's RegisterTypes() does not list it";
}

TEST(RegisterGameTypes, ASecondCallRegistersNothing) {
    auto& registry = engine::TypeRegistry::Get();
    const size_t types = registry.size();
    const engine::TypeInfo* enemy = registry.Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    // Copied before the second call, because enemy points to the registry's own entry and would
    // show any fields added to it.
    const size_t fields = enemy->fields.size();
    RegisterGameTypes();
    EXPECT_EQ(registry.size(), types);
    EXPECT_EQ(registry.Find("Enemy"), enemy);
    EXPECT_EQ(enemy->fields.size(), fields);
}

TEST(RegisterGameTypes, EveryShippedAssetTemplateAndSceneLoads) {
    testing_support::HeadlessWorld h;
    engine::Prefs::Install(h.world(), engine::Prefs::InMemory());
    std::vector<engine::LoadError> problems;
    h.assets().CheckFolder(HEROGATE_ASSETS_DIR, problems);
    for (const engine::LoadError& p : problems)
        ADD_FAILURE() << p.what();
    // Without this check an empty or wrong folder would pass, since it would yield no problems
    // either.
    EXPECT_GT(h.assets().sceneCount(), 0);
}

} // namespace
