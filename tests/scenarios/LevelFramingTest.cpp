// What the player sees of every shipped level on the phone shapes we aim for: the gun with its
// loaded hero and aim arrow, the gate, the spawn points and the gate's targets all project inside
// the screen, clear of the heads-up display's bands and controls and of the safe insets.
#include "tests/support/ScenarioFixture.h"

#include "enemies/EnemySpawnPoint.h"
#include "enemies/EnemyTarget.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/Statistics.h"
#include "heroes/LevelArena.h"
#include "heroes/SimpleShootBehaviour.h"
#include "heroes/SingleSuperhero.h"

#include <string>
#include <tuple>
#include <vector>

using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
using testing_support::ScenarioTest;

namespace {

// The index range of the suite below, 0 to 5. It is separate from the launch test's constant of
// the same name, so a change in the number of levels has to be made here too.
constexpr int kShippedLevels = 6;

// Sizes and insets are in the same units as the projected points the test compares them with.
struct ScreenShape {
    const char* name;
    int width, height;
    int insetTop, insetBottom; // a notch and a home bar where the shape has them
};
// The suite picks a shape by its index here, so a new row also needs the second range at the
// bottom raised. The names end up in test names, which take only letters, digits and underscores,
// hence 9x19_5.
constexpr ScreenShape kShapes[] = {
    {"9x16", 1080, 1920, 0, 0},
    {"9x19_5", 1080, 2340, 120, 60},
    {"9x20", 1080, 2400, 130, 70},
    {"3x4", 1536, 2048, 0, 40},
};

// One world point that has to be visible, with the label a failure prints for it.
struct Thing {
    std::string what;
    engine::Vec3 at;
};

// Each bit of c picks the low or high side of one axis: c = 5 (binary 101) gives hi.x, lo.y, hi.z.
// Eight corners are enough for the on-screen check, since a box in front of the camera projects
// inside the outline of its corners.
void AddBox(std::vector<Thing>& out, const std::string& what, const engine::Bounds& b) {
    for (int c = 0; c < 8; ++c) {
        const engine::Vec3 lo = b.min(), hi = b.max();
        out.push_back(
            {what, {(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z}});
    }
}

void AddRenderers(std::vector<Thing>& out, const std::string& what, const engine::Entity& root) {
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    for (const engine::MeshRenderer* r : renderers)
        AddBox(out, what + " / " + r->entityName(), r->bounds());
}

class LevelFraming : public ScenarioTest,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    // The screen size and insets are static state that outlives the test, so a later test in the
    // same process would otherwise start with this shape.
    void TearDown() override {
        engine::Screen::Set(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Screen::SetSafeInsets(0, 0);
    }

    // Everything the player must see, gathered from the level itself rather than from what the
    // camera is told to frame.
    std::vector<Thing> Things() {
        std::vector<Thing> out;
        engine::Entity& root = LevelRoot();
        auto* gun = root.GetComponentInChildren<SimpleShootBehaviour>();
        AddRenderers(out, "gun", gun->entity());
        // An empty hero is skipped without a failure, so the caller has to wait until the gun is
        // loaded before gathering.
        if (gun->hero) AddRenderers(out, "loaded hero", gun->hero->entity());
        std::vector<My::Characters::Enemy::GateHealth*> gates;
        root.GetComponentsInChildren(gates);
        for (auto* g : gates)
            if (auto* box = g->entity().GetComponent<engine::BoxCollider>())
                AddBox(out, "gate part " + g->entityName(),
                       engine::Bounds{g->transform().position(),
                                      box->size() * g->transform().lossyScale() * 0.5f});
        std::vector<My::Gameplay::Waves::EnemySpawnPoint*> spawns;
        root.GetComponentsInChildren(spawns);
        // Each spawn point gives two points, the ground position and one 2.2 units above it, so an
        // enemy standing there must fit as well.
        for (auto* s : spawns) {
            const engine::Vec3 p = s->transform().position();
            out.push_back({"spawn point " + s->entityName(), p});
            out.push_back({"enemy head at " + s->entityName(), p + engine::Vec3(0, 2.2f, 0)});
        }
        std::vector<My::Characters::Enemy::EnemyTarget*> targets;
        root.GetComponentsInChildren(targets);
        for (auto* t : targets)
            out.push_back({"target " + t->entityName(), t->transform().position()});
        return out;
    }

    // The screen rectangles of the heads-up display: its top band and every control shown.
    std::vector<std::pair<std::string, engine::Rect>> HudRects() {
        std::vector<std::pair<std::string, engine::Rect>> out;
        for (const auto& e : world().activeScene().entities()) {
            // The scene's list can hold empty or destroyed entries, so these are ruled out before
            // any component is read.
            if (!e || e->destroyed() || !e->activeInHierarchy()) continue;
            const auto* rect = e->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            // The two bands are matched by name alone, while a button must also sit under the game
            // window and not be faded out. Renaming a band quietly takes it out of the check.
            if (e->name() == "Top Band" || e->name() == "Wave Holder" ||
                (e->GetComponent<engine::Button>() && IsOnGameWindow(*e) && Shown(*e)))
                out.push_back({e->name(), rect->screenRect()});
        }
        return out;
    }
    // Not inside a panel faded out to nothing (the closed settings panel).
    static bool Shown(const engine::Entity& e) {
        // The walk starts at the entity itself and goes up to the root, because zero alpha on any
        // ancestor hides everything below it.
        for (const engine::Entity* p = &e; p; p = p->parent())
            if (const auto* g = p->GetComponent<engine::CanvasGroup>(); g && g->alpha() <= 0)
                return false;
        return true;
    }
    static bool IsOnGameWindow(const engine::Entity& e) {
        for (const engine::Entity* p = &e; p; p = p->parent())
            if (p->name() == "Game Window") return true;
        return false;
    }
};

TEST_P(LevelFraming, TheFieldIsOnScreenAndClearOfTheHud) {
    const auto [index, shapeIndex] = GetParam();
    const ScreenShape& shape = kShapes[shapeIndex];
    // Shape, insets and level number are set before Boot so that the level starts up with them
    // already in place.
    engine::Screen::Set(shape.width, shape.height);
    engine::Screen::SetSafeInsets(shape.insetTop, shape.insetBottom);
    // The level number counts from 0 and the player level from 1: index 2 stores 2 and 3.
    Statistics::SetCurrentLevelNumber(index);
    Statistics::SetPlayerLevel(index + 1);
    Boot();
    // Until the gun has its first hero loaded and risen.
    auto& gun = *LevelRoot().GetComponentInChildren<SimpleShootBehaviour>();
    ASSERT_TRUE(StepUntil([&] { return gun.CanShoot; }, 8.0));

    const engine::Camera& camera = *engine::Camera::main();
    const auto hud = HudRects();
    // With no rectangles the overlap loop below would pass without checking anything.
    ASSERT_FALSE(hud.empty());
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    for (const Thing& t : Things()) {
        const engine::Vec3 s = camera.WorldToScreenPoint(t.at);
        SCOPED_TRACE(t.what + " at " + Describe(t.at) + " shows at " + Describe(s));
        EXPECT_GT(s.z, 0) << "behind the camera";
        EXPECT_TRUE(s.x >= 0 && s.x <= w) << "off the side";
        // Screen y grows upwards from the bottom edge. On 9x19_5 the allowed range is 60 to 2340 -
        // 120 = 2220.
        EXPECT_TRUE(s.y >= shape.insetBottom && s.y <= h - shape.insetTop)
            << "off the top or bottom, or under the safe insets";
        // The comparisons are strict, so a point exactly on a control's edge counts as clear.
        for (const auto& [name, r] : hud)
            EXPECT_FALSE(s.x > r.x && s.x < r.x + r.width && s.y > r.y && s.y < r.y + r.height)
                << "under " << name;
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Index 0 with shape 1 becomes Level1_9x19_5.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return "Level" + std::to_string(std::get<0>(info.param) + 1) + "_" +
           kShapes[std::get<1>(info.param)].name;
}

// Range leaves out its end value, so this runs 6 levels times 4 shapes, 24 cases, each booting its
// own game.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelFraming,
                         ::testing::Combine(::testing::Range(0, kShippedLevels),
                                            ::testing::Range(0, 4)),
                         CaseName);

} // namespace
