// A headless world for the game flow: an in-memory preference store, the recorder backends of
// the outside kits, the game's authored assets by folder, and pointer presses that go through
// the input system and the UI's pointer routing, as a player's taps do.
#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/LevelContainer.h"
#include "tests/support/GameWorldTest.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace flow_test {

class GameTest : public testing_support::GameWorldTest {
protected:
    engine::InputSystem& input() { return world().System<engine::InputSystem>(); }

    // Loads folders of the game's assets/ in one go each ("input", "channels", ...).
    void LoadGameAssets(std::initializer_list<const char*> folders) {
        for (const char* f : folders)
            world().assets().LoadFolder(std::string(HEROGATE_ASSETS_DIR) + "/" + f);
    }

    // The whole game from its boot scene, as the program starts it; the level list holds three
    // bare test levels instead of the authored ones (only their fronts win or lose), unless
    // `authoredLevels` is set.
    void BootGame(bool authoredLevels = false) {
        world().assets().LoadFolder(HEROGATE_ASSETS_DIR);
        if (!authoredLevels) UseTestLevels();
        world().LoadSceneNow(0);
        Step(); // the loader asks for the game scene
        Step(); // the game scene starts and its first level announces itself
    }
    void UseTestLevels() {
        std::vector<engine::TemplateRef> list;
        for (const char* name : {"Level 1", "Level 2", "Level 3"}) {
            std::string id = std::string("FlowTest ") + name;
            world().assets().LoadText(
                id, std::string(R"({ "name": ")") + name +
                        R"(", "id": "level", "components": [ { "type": "Level" } ],
                "children": [ { "name": "Level Front", "components": [
                    { "type": "CostomLevelManager", "level": "#level", "OnWIn": "@OnWin" } ] } ] })");
            list.push_back(world().assets().GetTemplate(id));
        }
        world().assets().Get<LevelContainer>("LevelContainer").Set(std::move(list));
    }

    // The centre of a UI element on the screen.
    static engine::Vec2 CentreOf(const engine::Component& element) {
        const auto* rect = element.entity().GetComponent<engine::RectTransform>();
        EXPECT_NE(rect, nullptr) << element.entityName() << " has no RectTransform";
        if (!rect) return {0, 0};
        engine::Rect r = rect->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // A tap: press in one frame, release in the next, at the same point.
    void Tap(engine::Vec2 at) {
        input().QueuePointerDown(at, engine::PointerKind::Touch);
        Step();
        input().QueuePointerUp(at, engine::PointerKind::Touch);
        Step();
    }
    void Tap(const engine::Component& element) { Tap(CentreOf(element)); }

    // Info lines that start with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix) {
        std::vector<std::string> out;
        for (const auto& l : log().lines())
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
        return out;
    }
};

} // namespace flow_test
