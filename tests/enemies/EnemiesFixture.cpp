/*
 * Builds the small world the enemy tests run in, from JSON text put together in code and from the
 * shipped enemy assets. The text functions describe an arena, a wave display and a set of windows
 * whose parts find each other by "#" ids and reach loaded assets by "@" names. SpawnArena ties
 * these together: it loads the assets, spawns the UI if asked, then the arena, and runs one frame.
 * The loader changes the grunt's health in memory on the way in, so damage counts in the tests do
 * not depend on game balance.
 */
#include "tests/enemies/EnemiesFixture.h"

#include "engine/core/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace enemies_test {

namespace fs = std::filesystem;

namespace {
// Binary mode keeps the text byte for byte. A file that cannot be opened gives an empty string,
// not an error.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

// Both text arguments are pasted in right after an existing item: gateFields after the gate's
// health number, extra after the last child. Each must therefore be empty or begin with a comma,
// as in , "someField": 1. The health is printed with six decimals, so 100 becomes 100.000000,
// which is still a valid JSON number.
std::string ArenaJson(const std::string& extra, const std::string& gateFields, float gateHealth) {
    // The gate stands at z 12 and both spawn points at z -12, so an enemy has 24 units to cover
    // along z. The spawn points lie 4 units either side of the middle.
    return R"({ "name": "Arena", "id": "level",
      "components": [ { "type": "Level" }, { "type": "NavMeshSurface" } ],
      "children": [
        { "name": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "NavMeshSource", "size": [30, 1, 40] } ] },
        { "name": "Front",
          "components": [ { "type": "CostomLevelManager", "id": "front", "level": "#level" } ] },
        { "name": "Gate", "id": "gateEntity", "position": [0, 1, 12],
          "components": [
            { "type": "BoxCollider", "size": [8, 2, 1] },
            { "type": "GateHealth", "id": "gate", "gateHealth": "#gate",
              "levelManager": "#front", "_health": )" +
           std::to_string(gateHealth) + gateFields + R"( },
            { "type": "EnemyTarget", "targetsHolder": "@EnemyTargets" } ],
          "children": [ { "name": "Gate Bar", "components": [ { "type": "Slider" } ] } ] },
        { "name": "Spawner", "components": [
            { "type": "SpawnEnemiesOnAwake", "enemyPooling_SO": "@EnemyGrunts" },
            { "type": "SpawnBulletsOnAwake", "bulletPooling_SO": "@EnemyBullets" } ] },
        { "name": "Spawn A", "id": "spawnA", "position": [-4, 0, -12],
          "components": [ { "type": "EnemySpawnPoint", "enemyTarget": "#gateEntity" } ] },
        { "name": "Spawn B", "id": "spawnB", "position": [4, 0, -12],
          "components": [ { "type": "EnemySpawnPoint", "enemyTarget": "#gateEntity" } ] },
        { "name": "Spawns", "components": [
            { "type": "EnemySpawnPointSource", "id": "source", "enemyPooling": "@EnemyGrunts",
              "spawnPoints": ["#spawnA", "#spawnB"] } ] })" +
           extra + R"( ] })";
}

// Both holders start inactive, so a test can see them being switched on. The bars sit inside them
// and are still referenced by id from components on active entities.
std::string WaveDisplayJson() {
    return R"({ "name": "Wave Display",
      "components": [ { "type": "WaveUI", "slider": "#bar", "holder": "#holder",
                        "waveText": "#text", "OnWIn": "@OnWin", "OnLose": "@OnLose",
                        "OnRestart": "@OnRestart" } ],
      "children": [
        { "name": "Holder", "id": "holder", "active": false, "children": [
            { "name": "Bar", "components": [ { "type": "Slider", "id": "bar", "maxValue": 1000 } ] } ] },
        { "name": "Wave Text", "components": [ { "type": "Text", "id": "text" } ] },
        { "name": "Time Holder", "id": "timeHolder", "active": false, "children": [
            { "name": "Time Bar", "components": [ { "type": "Slider", "id": "timeBar" } ] } ] },
        { "name": "Time Setter", "components": [
            { "type": "OnAwakeSetTimeProgressionComponents", "timeProgression": "@TimeProgression",
              "holder": "#timeHolder", "slider": "#timeBar" } ] } ] })";
}

std::string WindowsJson() {
    // Derives all ids of a window from one short id: "game" gives the entity gameEntity, the
    // window component game, and the label's gameText and gameImage. The canvas group and both
    // button fields point back at the window's own entity, which saves building real buttons. The
    // extra fields follow an existing one, so they must begin with a comma.
    auto window = [](const char* name, const char* type, const char* id, const char* extra) {
        return std::string(R"({ "name": ")") + name + R"(", "id": ")" + id + R"(Entity",
          "components": [ { "type": "CanvasGroup" },
            { "type": ")" +
               type + R"(", "id": ")" + id + R"(", "canvasGroup": ")" + "#" + id +
               R"(Entity", "noThanks": "#)" + id + R"(Entity", "saveProgress": "#)" + id +
               R"(Entity")" + extra + R"( } ],
          "children": [ { "name": "Label", "components": [ { "type": "Text", "id": ")" +
               id + R"(Text" }, { "type": "Image", "id": ")" + id + R"(Image" } ] } ] })";
    };
    return R"({ "name": "Windows",
      "components": [ { "type": "SceneUI", "id": "sceneUI", "gameWindow": "#game",
                        "victoryWindow": "#victory", "losingWindow": "#losing" } ],
      "children": [ )" +
           window("Game Window", "GameWindow", "game",
                  R"(, "currentLevelText": "#gameText", "progressImage": "#gameImage")") +
           ", " +
           window("Victory Window", "VictoryWindow", "victory",
                  R"(, "completedLevelNumberText": "#victoryText")") +
           ", " + window("Losing Window", "LosingWindow", "losing", R"(, "sceneUI": "#sceneUI")") +
           " ] }";
}

// Starts from the shipped grunt file and not from the loaded assets, so the variant has the
// shipped health, not the 100 set by LoadEnemyAssetsInto, unless the change sets it. The new name
// goes in before the change runs, so the change can still replace it.
std::string GruntVariant(const std::string& name,
                         const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json j =
        nlohmann::json::parse(Read(fs::path(HEROGATE_ASSETS_DIR) / "templates/enemies/Grunt.json"));
    j["name"] = name;
    change(j);
    return j.dump();
}

EnemiesTest::EnemiesTest() {
    // Installed in the constructor, before a test body can spawn anything that might read or store
    // a preference.
    engine::Prefs::Install(world(), engine::Prefs::InMemory());
}

void LoadEnemyAssetsInto(engine::AssetDatabase& db) {
    const fs::path assets(HEROGATE_ASSETS_DIR);
    std::vector<std::pair<std::string, std::string>> batch;
    // Takes the .json files directly inside a folder, not in its subfolders, whose stem begins
    // with the prefix; an empty prefix takes them all. With "Enemy", EnemyGrunts passes and
    // RookieHeroes does not. A missing folder throws from the directory iterator.
    auto add = [&](const fs::path& folder, const std::string& prefix) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const fs::path& p = entry.path();
            if (p.extension() != ".json" || p.stem().string().rfind(prefix, 0) != 0) continue;
            batch.emplace_back(p.stem().string(), Read(p));
        }
    };
    add(assets / "containers", "");
    add(assets / "materials", "");
    add(assets / "models" / "enemies", "");
    add(assets / "pools", "Enemy");
    add(assets / "effects", ""); // what the enemies report their hits to
    add(assets / "templates" / "enemies", "");
    add(assets / "templates" / "bullets", "Enemy");
    // The behaviour tests count damage against a grunt of 100 health, whatever the shipped
    // balance gives it.
    for (auto& [name, text] : batch) {
        if (name != "Grunt") continue;
        // Only the text held in the batch is changed, and before the batch is loaded; the file on
        // disk stays as it was.
        nlohmann::json j = nlohmann::json::parse(text);
        for (auto& c : j["components"])
            if (c["type"] == "SimpleEnemyHealth") c["maxHealth"] = 100;
        text = j.dump();
    }
    db.LoadTexts(batch);
}

void EnemiesTest::LoadEnemyAssets() {
    world().assets().LoadFolder((fs::path(HEROGATE_ASSETS_DIR) / "channels").string());
    LoadEnemyAssetsInto(world().assets());
}

engine::Entity& EnemiesTest::SpawnArena(const std::string& extra, const std::string& gateFields,
                                        float gateHealth, bool withUi) {
    // The assets go in before anything is spawned, because the JSON below refers to pools and
    // channels by name.
    LoadEnemyAssets();
    // The windows and the wave display come before the arena, so they are already in the scene
    // when the level's own components start.
    if (withUi) {
        headless.Spawn("Windows", WindowsJson());
        headless.Spawn("WaveDisplay", WaveDisplayJson());
    }
    arena = headless.Spawn("Arena", ArenaJson(extra, gateFields, gateHealth));
    // The caller gets an arena that has already lived through one frame.
    Step(1, frame);
    return *arena;
}

engine::Entity& EnemiesTest::Find(const std::string& name) {
    engine::Entity* e = world().activeScene().FindEntity(name);
    // Throwing with the name makes a misspelt entity fail clearly at the lookup, where a null
    // would only crash later.
    if (!e) throw std::runtime_error("no entity named " + name);
    return *e;
}

std::vector<std::string> EnemiesTest::Errors() const {
    // log() cannot be called on a const fixture, so the cast lets this read-only query stay const.
    return const_cast<EnemiesTest*>(this)->log().Texts(engine::LogLevel::Error);
}

} // namespace enemies_test
