// What the player sees of the game scene: the game window leaves the arena clear, and a win's
// fireworks burst inside the camera's view whichever theme placed the camera.
#include "tests/flow/GameSceneFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPointerRouter.h"
#include "flow/MainCamera.h"

namespace {

using GameSceneLooks = flow_test::GameSceneTest;

TEST_F(GameSceneLooks, DuringPlayNothingDarkensTheWholeScreen) {
    Boot();
    StepSeconds(1.0); // the game window has faded in
    ASSERT_TRUE(ui().GameWindow().IsShown());
    EXPECT_FLOAT_EQ(ui().GameWindow().canvasGroupRef().alpha(), 1.0f)
        << "the window's canvas group still fades it";
    const float screen = static_cast<float>(engine::Screen::width() * engine::Screen::height());
    int drawn = 0;
    for (const engine::UiDrawItem& item :
         world().System<engine::UiPointerRouter>().BuildDrawList()) {
        // What reaches the eye is the graphic's own alpha times its group's: 0.1 by 0.1 gives
        // 0.01, which falls under the limit below and is skipped as invisible.
        const float alpha = item.graphic->color.a * item.group.alpha;
        if (alpha <= 0.02f) continue;
        // Counted before the filter below, so text and world-space graphics count as drawn too.
        // The check after the loop keeps an empty draw list from passing unnoticed.
        ++drawn;
        if (!dynamic_cast<const engine::Image*>(item.graphic) || !item.canvas->isScreenSpace())
            continue;
        // Corners 0 and 2 are opposite ones, so their differences give width and height; abs makes
        // the result independent of the corner order.
        const float area = std::abs((item.corners[2].x - item.corners[0].x) *
                                    (item.corners[2].y - item.corners[0].y));
        EXPECT_LT(area, screen * 0.5f)
            << item.graphic->entityName() << " covers the arena at opacity " << alpha;
    }
    EXPECT_GT(drawn, 0) << "the heads-up display is drawn";
}

TEST_F(GameSceneLooks, AWinsFireworksBurstInsideTheCameraViewOnEveryTheme) {
    Boot(true);
    ASSERT_GE(levels().Levels().size(), 3u);
    for (int i = 0; i < 3; ++i) { // one level of each theme
        levels().LoadLevel(i);
        Step(2);
        SCOPED_TRACE(CurrentLevelName());
        Front().Win();
        StepSeconds(1.0);
        engine::ParticleSystem& fireworks = this->fireworks();
        ASSERT_TRUE(fireworks.isPlaying());
        const engine::Camera& camera = *MainCamera::instanceCamera;
        int inView = 0;
        for (const engine::Particle& p : fireworks.particles()) {
            // In view means in front of the camera, with z above 0, and with x and y between 0 and
            // 1.
            engine::Vec3 v = camera.WorldToViewportPoint(p.position);
            if (v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) ++inView;
        }
        // Demands a real burst first, since a share of a few particles would say little. The
        // division below is in whole numbers: 50 particles give 37, so at least 38 must be in
        // view.
        ASSERT_GT(fireworks.particleCount(), 40u);
        EXPECT_GT(inView, static_cast<int>(fireworks.particleCount() * 3 / 4))
            << inView << " of " << fireworks.particleCount() << " in view";
    }
}

} // namespace
