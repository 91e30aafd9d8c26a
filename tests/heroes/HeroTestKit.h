// Shared pieces of the hero tests: a stand-in enemy health that records its hits, enemies made
// in code, and the small authored set the tests load (materials, channels, a cannon and a
// spinning bullet with their pools).
#pragma once

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "framework/GlobalEvent.h"
#include "heroes/BulletPooing_SO.h"
#include "tests/support/HeadlessWorld.h"

#include <string>
#include <vector>

namespace heroes_test {

// Takes every hit and counts it; alive until told otherwise.
class RecordingHealth : public My::Characters::Enemy::EnemyHealthBase {
public:
    std::vector<float> hits;
    bool alive = true;
    float health() const override { return 100.0f; }
    bool isAlive() const override { return alive; }
    void TakeDamage(float damage) override { hits.push_back(damage); }

protected:
    void SetHealth(float) override {}
    void SetIsAlive(bool value) override { alive = value; }
};

// The authored pieces every bullet test needs.
inline const char* kBulletAssets[][2] = {
    {"Red", R"({ "type": "Material", "color": [1, 0, 0] })"},
    {"Blue", R"({ "type": "Material", "color": [0, 0, 1] })"},
    {"Restart", R"({ "type": "GlobalEvent" })"},
    {"Lost", R"({ "type": "GlobalEvent" })"},
    {"Enemies", R"({ "type": "ActiveEnemiesContainer_SO" })"},
    {"CannonShots", R"({ "type": "BulletPooing_SO", "bulletTemplate": "$CannonShot" })"},
    {"SpinShots", R"({ "type": "BulletPooing_SO", "bulletTemplate": "$SpinShot" })"},
    {"CannonShot", R"({ "name": "CannonShot", "components": [
        { "type": "CannonBullet", "duration": 0.3, "height": 2, "damage": 30,
          "onHitCompleteInvokeDelat": 0.5, "bulletPooing": "@CannonShots",
          "meshRenderer": "#mesh", "OnRestart": "@Restart" },
        { "type": "SphereCollider", "radius": 0.2, "isTrigger": true } ],
      "children": [ { "name": "Mesh", "id": "mesh", "components": [
        { "type": "MeshRenderer", "mesh": "sphere", "material": "@Blue" } ] } ] })"},
    {"SpinShot", R"({ "name": "SpinShot", "components": [
        { "type": "RotatingBullet", "duration": 0.3, "height": 2, "damage": 45,
          "onHitCompleteInvokeDelat": 0.5, "bulletPooing": "@SpinShots",
          "meshRenderer": "#mesh", "OnRestart": "@Restart", "rotateThis": "#mesh" },
        { "type": "SphereCollider", "radius": 0.2, "isTrigger": true } ],
      "children": [ { "name": "Mesh", "id": "mesh", "components": [
        { "type": "MeshRenderer", "mesh": "sphere", "material": "@Blue" } ] } ] })"},
};

inline void LoadBulletAssets(engine::AssetDatabase& db) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& f : kBulletAssets)
        files.emplace_back(f[0], f[1]);
    db.LoadTexts(files);
}

// An enemy standing at `at`: a kinematic body with a round collider and a recording health.
struct TestEnemy {
    My::Characters::Enemy::Enemy* enemy = nullptr;
    RecordingHealth* health = nullptr;
    engine::Entity* entity = nullptr;
};

inline TestEnemy MakeEnemy(engine::World& world, const char* name, const engine::Vec3& at,
                           float radius = 0.5f) {
    engine::Entity& e = world.CreateEntity(name);
    e.transform().SetPosition(at);
    auto& body = e.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    e.AddComponent<engine::SphereCollider>().SetRadius(radius);
    TestEnemy t;
    t.health = &e.AddComponent<RecordingHealth>();
    t.enemy = &e.AddComponent<My::Characters::Enemy::Enemy>();
    t.entity = &e;
    return t;
}

} // namespace heroes_test

namespace heroes_test {

// Three kinds in a chain (A merges into B, B into C, C is the strongest), their pools, the live
// heroes with C as the kind whose claim is lowered, and the merge rule. Heroes are floating
// balls of mass 10 with an own colour mesh and a cannon attack (range 10, every second).
inline std::string HeroTemplate(const char* name, const char* pool) {
    return std::string(R"({ "name": ")") + name + R"(", "id": "hero", "components": [
        { "type": "SingleSuperhero", "_heroPooling": "@)" +
           pool + R"(",
          "superheroMerging": "@Merger" },
        { "type": "SuperHeroBullet", "rigidbodyComponent": "#hero", "meshRenderer": "#mesh",
          "attackClosetEnemy": "#attack" },
        { "type": "AttackClosestEnemy", "id": "attack", "minDistanceToAttack": 10, "interval": 1,
          "enemyContainer": "@Enemies", "bulletPooing": "@CannonShots", "shootPosition": "#muzzle",
          "superHeroBullet": "#hero", "onLoose": "@Lost" },
        { "type": "Rigidbody", "mass": 10, "useGravity": false },
        { "type": "SphereCollider", "radius": 0.5 } ],
      "children": [ { "name": "Mesh", "id": "mesh", "components": [
        { "type": "MeshRenderer", "mesh": "sphere", "material": "@Blue" } ] },
        { "name": "Muzzle", "id": "muzzle", "position": [0, 0.5, 0.5] } ] })";
}

inline void LoadHeroAssets(engine::AssetDatabase& db) {
    db.LoadTexts({
        {"PoolA", R"({ "type": "SuperHeroPooling_SO", "superHeroTemplate": "$HeroA",
                       "mergedVariant": "@PoolB", "activeHerosContainer": "@Heroes" })"},
        {"PoolB", R"({ "type": "SuperHeroPooling_SO", "superHeroTemplate": "$HeroB",
                       "mergedVariant": "@PoolC", "activeHerosContainer": "@Heroes" })"},
        {"PoolC", R"({ "type": "SuperHeroPooling_SO", "superHeroTemplate": "$HeroC",
                       "activeHerosContainer": "@Heroes" })"},
        {"AllKinds", R"({ "type": "AllHeroes_SO", "allHeroes": ["@PoolA", "@PoolB", "@PoolC"] })"},
        {"Heroes", R"({ "type": "ActiveHerosContainer_SO", "allHeroes": "@AllKinds",
                        "Groot": "@PoolC" })"},
        {"Merger", R"({ "type": "SuperHeroMerger" })"},
        {"HeroA", HeroTemplate("HeroA", "PoolA")},
        {"HeroB", HeroTemplate("HeroB", "PoolB")},
        {"HeroC", HeroTemplate("HeroC", "PoolC")},
    });
}

} // namespace heroes_test
