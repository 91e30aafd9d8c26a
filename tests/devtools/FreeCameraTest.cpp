// The developer's views: the free-flying camera moves with the keys, holds the framing off and
// puts the game's camera back exactly; the game's own developer window can be reached, and its
// hide-all control hides the windows.
#include "tests/flow/GameSceneFixture.h"

#include "devtools/DevPanel.h"
#include "devtools/FreeFlyCamera.h"
#include "engine/render/Camera.h"
#include "flow/CameraFraming.h"

using namespace flow_test;

namespace {

class DeveloperViews : public GameSceneTest {};

TEST_F(DeveloperViews, TheFreeCameraFliesAndLeavesTheGameCameraAsItWas) {
    Boot(true);
    Step(2);
    engine::Camera& camera = *engine::Camera::main();
    auto& framing = *camera.entity().GetComponent<CameraFraming>();
    const engine::Vec3 position = camera.transform().position();
    const engine::Quat rotation = camera.transform().rotation();
    const engine::Vec3 forward = camera.transform().forward();

    FreeFlyCamera flyer(world());
    ASSERT_TRUE(flyer.SetActive(true));
    EXPECT_FALSE(framing.enabled()) << "the framing would pull the camera back";
    input().QueueKey("w", true);
    Step();
    for (int i = 0; i < 30; ++i) {
        flyer.Fly(1.0f / 60);
        Step();
    }
    const engine::Vec3 moved = camera.transform().position() - position;
    EXPECT_NEAR(glm::dot(moved, forward), FreeFlyCamera::kSpeed * 0.5f, 0.2f);
    EXPECT_NEAR(glm::length(moved - forward * glm::dot(moved, forward)), 0, 0.05f);
    input().QueueKey("w", false);

    ASSERT_TRUE(flyer.SetActive(false));
    EXPECT_EQ(camera.transform().position(), position);
    // The turn as it was, to the last bit a quaternion's normalising leaves.
    EXPECT_LT(glm::length(glm::vec4(camera.transform().rotation().x - rotation.x,
                                    camera.transform().rotation().y - rotation.y,
                                    camera.transform().rotation().z - rotation.z,
                                    camera.transform().rotation().w - rotation.w)),
              1e-6f);
    EXPECT_TRUE(framing.enabled());
}

TEST_F(DeveloperViews, TheGamesDeveloperWindowOffersItsHideAllControl) {
    Boot();
    DevPanel panel(world());
    EXPECT_FALSE(panel.gameDevWindowShown());
    ASSERT_TRUE(panel.ShowGameDevWindow(true));
    Step(2);
    EXPECT_TRUE(panel.gameDevWindowShown());
    Tap(Button("Hide All UI Button"));
    EXPECT_FALSE(ui().GameWindow().entity().activeSelf());
    EXPECT_FALSE(panel.gameDevWindowShown());
}

} // namespace
