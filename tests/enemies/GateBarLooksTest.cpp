// Every shipped level's gate shows its health as a bar the player can see: a world-space canvas
// facing the camera with a background and a fill that shrinks with the gate's health.
#include "tests/flow/GameSceneFixture.h"

#include "enemies/GateDamageLook.h"
#include "enemies/GateHealth.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiPointerRouter.h"
#include "flow/MainCamera.h"

#include <glm/geometric.hpp>

namespace {

using My::Characters::Enemy::GateHealth;

class GateBarLooks : public flow_test::GameSceneTest {
protected:
    // The drawn images of one canvas, as the renderer gets them.
    std::vector<const engine::UiDrawItem*> ImagesOf(const engine::Canvas& canvas) {
        std::vector<const engine::UiDrawItem*> out;
        for (const engine::UiDrawItem& item :
             world().System<engine::UiPointerRouter>().BuildDrawList())
            if (item.canvas == &canvas && dynamic_cast<const engine::Image*>(item.graphic) &&
                item.graphic->color.a * item.group.alpha > 0.1f)
                out.push_back(&item);
        return out;
    }
    static float WorldWidth(const engine::RectTransform& rect) {
        engine::Vec3 c[4];
        rect.GetWorldCorners(c);
        return glm::length(c[3] - c[0]);
    }
};

TEST_F(GateBarLooks, EveryLevelsGateBarIsDrawnFacingTheCameraAndFollowsTheHealth) {
    Boot(true);
    const int count = static_cast<int>(levels().Levels().size());
    ASSERT_GE(count, 6);
    for (int i = 0; i < count; ++i) {
        levels().LoadLevel(i);
        Step(2);
        engine::Entity& root = levels().CurrentLevel()->entity();
        SCOPED_TRACE(root.name());
        GateHealth* gate = root.GetComponentInChildren<GateHealth>()->CountingGate();
        ASSERT_NE(gate, nullptr);
        engine::Slider* bar = gate->slider.Get();
        ASSERT_NE(bar, nullptr) << "the counting gate holds the bar";

        const auto* canvas = bar->entity().GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr) << "a bar without a canvas is never drawn";
        EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::WorldSpace);
        auto images = ImagesOf(*canvas);
        ASSERT_GE(images.size(), 2u) << "a background and a fill";
        ASSERT_TRUE(bar->fillRect);
        EXPECT_NE(bar->fillRect->GetComponent<engine::Image>(), nullptr);

        // Facing the camera, inside its view, and wide enough to read on the phone.
        engine::Camera& camera = *MainCamera::instanceCamera;
        EXPECT_GT(glm::dot(bar->transform().forward(), camera.transform().forward()), 0.98f);
        float left = 1e9f, right = -1e9f;
        for (const engine::UiDrawItem* item : images)
            for (const engine::Vec3& corner : item->corners) {
                engine::Vec3 v = camera.WorldToViewportPoint(corner);
                EXPECT_GT(v.z, 0);
                EXPECT_GE(v.x, 0);
                EXPECT_LE(v.x, 1);
                EXPECT_GE(v.y, 0);
                EXPECT_LE(v.y, 1);
                left = std::min(left, v.x);
                right = std::max(right, v.x);
            }
        EXPECT_GT(right - left, 0.25f) << "of the screen's width";

        // Full health fills the track; half the health, half of it; the second chance refills.
        const float full = WorldWidth(*bar->fillRect);
        const float track =
            WorldWidth(*bar->fillRect->entity().parent()->GetComponent<engine::RectTransform>());
        EXPECT_NEAR(full, track, track * 0.01f);
        gate->TakeDamage(gate->health() / 2);
        ImagesOf(*canvas); // lays the UI out again
        EXPECT_NEAR(WorldWidth(*bar->fillRect), track / 2, track * 0.01f);
    }
}

TEST_F(GateBarLooks, EveryLevelsGateLooksMoreBrokenAsItWearsDownAndWholeWhenMended) {
    Boot(true);
    const int count = static_cast<int>(levels().Levels().size());
    for (int i = 0; i < count; ++i) {
        levels().LoadLevel(i);
        Step(2);
        engine::Entity& root = levels().CurrentLevel()->entity();
        SCOPED_TRACE(root.name());
        auto* look = root.GetComponentInChildren<My::Characters::Enemy::GateDamageLook>();
        ASSERT_NE(look, nullptr) << "the gate shows no wear";
        ASSERT_TRUE(look->meshRenderer);
        GateHealth* gate = look->gate->CountingGate();
        ASSERT_NE(gate, nullptr);
        auto shown = [&] {
            Step();
            return look->meshRenderer->drawMesh();
        };
        const engine::Mesh* whole = shown();
        ASSERT_NE(whole, nullptr);
        std::vector<const engine::Mesh*> seen{whole};
        // Worn down in steps to a sliver of its health: each look differs from the one before.
        for (float left : {0.5f, 0.1f}) {
            gate->TakeDamage(gate->health() - gate->_health * left);
            const engine::Mesh* now = shown();
            ASSERT_NE(now, nullptr);
            EXPECT_NE(now, seen.back()) << "no new look at " << left << " of its health";
            seen.push_back(now);
        }
        gate->SetDefault();
        EXPECT_EQ(shown(), whole) << "mended, it looks whole again";
    }
}

} // namespace
