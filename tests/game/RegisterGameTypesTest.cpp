#include "game/RegisterGameTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/HeadlessWorld.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Described {
    std::string name; // as the description spells it
    std::string file;
};

// Every HG_COMPONENT, HG_ASSET, HG_RECORD, HG_ABSTRACT and HG_ENUM of the program's sources:
// the tests' own types, benchmarks, fuzz targets and build folders left out.
std::vector<Described> DescribedTypes(const fs::path& root) {
    static const std::regex kDescription(
        R"(^HG_(?:(?:COMPONENT|ASSET|RECORD|ABSTRACT)\(\s*([\w:]+)\s*\)|ENUM\(\s*([\w:]+)\s*,))");
    std::vector<Described> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory()) {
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
            std::smatch m;
            if (std::regex_search(line, m, kDescription))
                found.push_back({m[1].matched ? m[1].str() : m[2].str(),
                                 fs::relative(it->path(), root).string()});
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
    EXPECT_GT(h.assets().sceneCount(), 0);
}

} // namespace
