/*
 * Tests whether a sphere is kept or dropped by the frustum taken from a camera's combined matrix.
 * One table covers the planes of a perspective view, and a second test moves, turns and switches
 * the camera to orthographic. A Frustum is built from matrices as they are at that moment, so it
 * is built anew after each change to the camera.
 */
#include "engine/render/Frustum.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

struct SphereCase {
    const char* what;
    Vec3 center;
    float radius;
    bool seen;
};

class FrustumTest : public HeadlessTest {
protected:
    // A 90 degree view puts the top and bottom planes at 45 degrees, which keeps the expected
    // distances easy to work out by hand.
    Camera& MakeCamera() {
        Entity& e = world().CreateEntity("Camera");
        e.transform().SetPosition({0, 0, 0});
        Camera& cam = e.AddComponent<Camera>();
        cam.fieldOfView = 90;
        cam.nearClipPlane = 1;
        cam.farClipPlane = 100;
        return cam;
    }
    // Projection times view takes world points to clip space, so spheres can be given in world
    // coordinates.
    static Frustum Of(const Camera& cam) {
        return Frustum(cam.projectionMatrix() * cam.worldToCameraMatrix());
    }
};

TEST_F(FrustumTest, KeepsWhatTouchesThePerspectiveViewAndDropsWhatLiesOutside) {
    const Camera& cam = MakeCamera();
    // Portrait: at depth 10 the view spans 10 up and down, 10 * 1080 / 1920 = 5.625 across.
    const SphereCase cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"behind the eye", {0, 0, -5}, 1, false},
        {"behind, but reaching past the near plane", {0, 0, -1}, 2.5f, true},
        {"nearer than the near plane", {0, 0, 0.2f}, 0.5f, false},
        {"beyond the far plane", {0, 0, 102}, 1.5f, false},
        {"straddling the far plane", {0, 0, 100.5f}, 1, true},
        {"above the top edge", {0, 12, 10}, 1, false},
        {"poking in over the top edge", {0, 10.5f, 10}, 1, true},
        {"left of a portrait view's side", {-7, 0, 10}, 1, false},
        {"poking in at the side", {-6, 0, 10}, 1, true},
        {"a wide thing around the eye", {0, 0, 0}, 50, true},
    };
    // What counts is the distance to the slanted plane. For y = 12 at depth 10 it is 2 / sqrt(2) =
    // 1.41, more than the radius of 1, so the sphere is dropped; for y = 10.5 it is 0.35, so it is
    // kept.
    const Frustum f = Of(cam);
    for (const SphereCase& c : cases)
        EXPECT_EQ(f.Intersects(c.center, c.radius), c.seen) << c.what;
}

TEST_F(FrustumTest, FollowsTheCameraAndAnOrthographicView) {
    Camera& cam = MakeCamera();
    cam.transform().SetPosition({20, 0, 0});
    cam.transform().SetEulerAngles({0, 90, 0}); // now looking along +x
    EXPECT_TRUE(Of(cam).Intersects({30, 0, 0}, 0.5f));
    // Seen from x = 20 and looking along +x, this point has a depth of -20.
    EXPECT_FALSE(Of(cam).Intersects({0, 0, 10}, 0.5f)) << "what it looked at before turning";

    cam.transform().SetPosition({0, 0, 0});
    cam.transform().SetEulerAngles({0, 0, 0});
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // An orthographic view does not widen with depth.
    EXPECT_TRUE(Of(cam).Intersects({0, 5.5f, 80}, 1));
    // The sphere reaches down to y = 6, above the half height of 5. In the 90 degree perspective
    // view it would be well inside at depth 80.
    EXPECT_FALSE(Of(cam).Intersects({0, 7, 80}, 1));
    EXPECT_FALSE(Of(cam).Intersects({0, 7, 2}, 1));
}

} // namespace
