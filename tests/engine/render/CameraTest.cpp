/*
 * Checks how a camera turns world points into screen pixels, viewport fractions and rays, and back
 * again. Fixed expectations pin down the conventions: pixels count from the bottom left corner,
 * and z carries the depth along the view. Parameterised round trips then test the inverse
 * conversions for tilted, rolled, orthographic and partial-viewport cameras. The remaining tests
 * cover the matrices, the choice of main camera, viewport clipping, JSON loading and the view
 * offset. Pixel results depend on the screen size: the parameterised tests set it first, the
 * others count on 1080 x 1920.
 */
#include "engine/render/Camera.h"
#include "engine/core/Entity.h"
#include "engine/render/Screen.h"
#include "tests/support/HeadlessWorld.h"

#include <cmath>
#include <gmock/gmock.h>

using namespace engine;
using testing_support::HeadlessTest;

namespace {

// Compares axis by axis, so tol bounds each component and not the distance between the points. The
// checks are non-fatal, so one call can report several wrong axes.
void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public HeadlessTest {
protected:
    // The entity belongs to the world, so the returned reference is good until that entity is
    // destroyed. Calling this repeatedly makes separate cameras that share the name "Camera".
    Camera& MakeCamera(const Vec3& position = {0, 0, 0}, const Vec3& euler = {0, 0, 0}) {
        Entity& e = world().CreateEntity("Camera");
        e.transform().SetPosition(position);
        e.transform().SetEulerAngles(euler);
        return e.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsKnownPointsOntoThePortraitScreen) {
    Camera& cam = MakeCamera();
    cam.fieldOfView = 90;
    const float aspect = 1080.0f / 1920.0f;
    // A point on the view axis lands in the middle, 1080 / 2 = 540 and 1920 / 2 = 960, and z comes
    // back as the distance 10, not as a normalised depth.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-3f);
    // tan(45°) = 1: at depth 10 the top edge is 10 up, the right edge 10 * aspect across.
    ExpectNear(cam.WorldToScreenPoint({0, 10, 10}), {540, 1920, 10}, 1e-2f);
    // 10 * 0.5625 = 5.625 is the half width at depth 10, so this is the bottom left corner of the
    // view and must give pixel (0, 0).
    ExpectNear(cam.WorldToScreenPoint({-10 * aspect, -10, 10}), {0, 0, 10}, 1e-2f);
    // Behind the camera the depth is negative.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0);

    cam.orthographic = true;
    // This is half the height of the view: y = 5 reaches the top edge, and the right edge is at 5
    // * 0.5625 = 2.8125.
    cam.orthographicSize = 5;
    ExpectNear(cam.WorldToScreenPoint({0, 5, 3}), {540, 1920, 3}, 1e-3f);
    // The depth of 100 must not pull the point towards the middle, as it would in perspective.
    ExpectNear(cam.WorldToScreenPoint({5 * aspect, 0, 100}), {1080, 960, 100}, 1e-2f);
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsForwardAxis) {
    // Turned a quarter about y, +z becomes +x: a point on +x is dead ahead.
    Camera& cam = MakeCamera({0, 0, 0}, {0, 90, 0});
    ExpectNear(cam.WorldToScreenPoint({7, 0, 0}), {540, 960, 7}, 1e-3f);
    // The camera's right is now -z.
    EXPECT_GT(cam.WorldToScreenPoint({7, 0, -1}).x, 540);
}

// One camera set-up for the round trips. The label becomes part of the test name, so it must be
// unique and made of letters, digits or underscores. The viewport is in fractions of the screen,
// and screen holds its size in pixels.
struct RoundTripCase {
    const char* label;
    bool orthographic;
    Vec3 position, euler;
    Rect viewport;
    Vec2 screen;
};

// Takes its parameter from TestWithParam and so holds a world as a member instead of deriving from
// HeadlessTest.
class CameraRoundTrip : public testing::TestWithParam<RoundTripCase> {
protected:
    testing_support::HeadlessWorld headless;
};

TEST_P(CameraRoundTrip, ScreenToWorldAndBackAgree) {
    const RoundTripCase& c = GetParam();
    Screen::Set(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Entity& e = headless.world().CreateEntity("Cam");
    e.transform().SetPosition(c.position);
    e.transform().SetEulerAngles(c.euler);
    Camera& cam = e.AddComponent<Camera>();
    cam.orthographic = c.orthographic;
    cam.orthographicSize = 7;
    cam.fieldOfView = 55;
    cam.rect = c.viewport;
    // Some points lie behind some cameras: with a yaw of 200 the view runs towards -z, and (0, 0,
    // 20) gets a depth of about -19. The round trip has to hold for negative depths too.
    const Vec3 points[] = {{0, 0, 20}, {3, -2, 15}, {-40, 25, 90}, {1, 1, 1}, {0.5f, 8, 40}};
    for (const Vec3& w : points) {
        Vec3 s = cam.WorldToScreenPoint(w);
        // The tolerance grows with the distance from the origin, as float error does: (-40, 25,
        // 90) is about 102 long and may be off by about 0.1.
        ExpectNear(cam.ScreenToWorldPoint(s), w, 1e-3f * (1 + glm::length(w)));
        Vec3 v = cam.WorldToViewportPoint(w);
        ExpectNear(cam.ViewportToWorldPoint(v), w, 1e-3f * (1 + glm::length(w)));
        // Viewport and screen points differ by a scale and an offset in x and y. Comparing them
        // directly shows that both routes describe the same point, with the same depth.
        ExpectNear(cam.ViewportToScreenPoint(v), s, 1e-2f);
        ExpectNear(cam.ScreenToViewportPoint(s), v, 1e-5f);
    }
    // The reverse direction, starting from pixels. For the half viewport, which covers x 400 to
    // 800 and y 150 to 450, the point (10, 10) lies outside, so the conversions must extend past
    // the viewport and not clamp to it.
    const Vec3 screens[] = {{10, 10, 5},
                            {c.screen.x * 0.5f, c.screen.y * 0.3f, 50},
                            {c.screen.x - 1, c.screen.y - 1, 2}};
    for (const Vec3& s : screens)
        ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, 2e-2f);
}

TEST_P(CameraRoundTrip, RaysPassThroughTheScreenPointAtEveryDepth) {
    const RoundTripCase& c = GetParam();
    Screen::Set(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    Entity& e = headless.world().CreateEntity("Cam");
    e.transform().SetPosition(c.position);
    e.transform().SetEulerAngles(c.euler);
    Camera& cam = e.AddComponent<Camera>();
    cam.orthographic = c.orthographic;
    cam.rect = c.viewport;
    Vec2 p(c.screen.x * 0.25f, c.screen.y * 0.8f);
    Ray ray = cam.ScreenPointToRay({p, 0});
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    EXPECT_GT(glm::dot(ray.direction, e.transform().forward()), 0);
    // d is measured along the ray, not along the view axis, so away from the centre it differs
    // from the depth. That is why x and y are compared and z is not.
    for (float d : {1.0f, 10.0f, 100.0f}) {
        Vec3 s = cam.WorldToScreenPoint(ray.GetPoint(d));
        EXPECT_NEAR(s.x, p.x, 1e-2f);
        EXPECT_NEAR(s.y, p.y, 1e-2f);
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(cam.WorldToScreenPoint(ray.origin).z, cam.nearClipPlane, 1e-4f);
}

// The lambda names each case by its label, so a failure shows which camera broke.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    testing::Values(
        RoundTripCase{
            "PerspectivePortrait", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, {1080, 1920}},
        RoundTripCase{
            "PerspectiveTilted", false, {3, 12, -8}, {35, 20, 0}, {0, 0, 1, 1}, {1080, 1920}},
        RoundTripCase{"PerspectiveRolledLandscape",
                      false,
                      {-5, 2, 1},
                      {10, 200, 15},
                      {0, 0, 1, 1},
                      {1920, 1080}},
        RoundTripCase{"PerspectiveHalfViewport",
                      false,
                      {0, 5, -5},
                      {30, 0, 0},
                      {0.5f, 0.25f, 0.5f, 0.5f},
                      {800, 600}},
        RoundTripCase{"Orthographic", true, {0, 10, 0}, {90, 0, 0}, {0, 0, 1, 1}, {1080, 1920}},
        RoundTripCase{
            "OrthographicTurned", true, {2, 3, 4}, {20, 45, 5}, {0.1f, 0, 0.8f, 1}, {640, 480}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
    Camera& cam = MakeCamera({1, 2, 3}, {10, 30, 0});
    Vec3 w(4, -1, 20);
    // The point is a column vector, so the matrices apply from right to left: first into camera
    // space, then into clip space.
    Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(w, 1);
    // Dividing by w gives coordinates from -1 to 1, and (ndc + 1) / 2 brings them to the 0 to 1 of
    // the viewport.
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec3 v = cam.WorldToViewportPoint(w);
    EXPECT_NEAR((ndc.x + 1) / 2, v.x, 1e-4f);
    EXPECT_NEAR((ndc.y + 1) / 2, v.y, 1e-4f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    // Depth runs from -1 at the near plane to +1 at the far plane.
    Vec3 nearPoint = cam.ViewportToWorldPoint({0.5f, 0.5f, cam.nearClipPlane});
    Vec4 n = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(nearPoint, 1);
    EXPECT_NEAR(n.z / n.w, -1, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = MakeCamera();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera();
    // The tag is set after the component was added, so main() must notice tags that change on a
    // live camera.
    first.entity().SetTag("MainCamera");
    Camera& second = MakeCamera();
    second.entity().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true); // enabled again it comes after the second
    EXPECT_EQ(Camera::main(), &second);
    // An inactive entity takes its camera out of the running just as disabling the component does.
    second.entity().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    // With the remaining candidate inactive and the other camera untagged, the answer is null
    // again and not some fallback camera.
    world().DestroyImmediate(first.entity());
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
}

TEST_F(CameraTest, AViewportOffTheScreenIsClippedToIt) {
    Camera& cam = MakeCamera();
    // Asks for x from 0.5 to 1.5 and y from -0.5 to 0.5. Cut to the screen, that leaves 0.5 to 1
    // across and 0 to 0.5 up, which is 540 x 960 pixels starting at (540, 0).
    cam.rect = {0.5f, -0.5f, 1, 1};
    Rect p = cam.pixelRect();
    EXPECT_FLOAT_EQ(p.x, 540);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.width, 540);
    EXPECT_FLOAT_EQ(p.height, 960);
    // The aspect comes from the clipped rectangle, not from the one asked for.
    EXPECT_FLOAT_EQ(cam.aspect(), 540.0f / 960.0f);
    // A viewport of no size still answers with finite numbers.
    cam.rect = {0, 0, 0, 0};
    // Width over height would be 0 / 0 here, and a NaN would spread through the projection into x
    // and y.
    Vec3 s = cam.WorldToScreenPoint({0, 0, 5});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(CameraTest, LoadsItsFieldsFromJson) {
    Ref<Entity> e =
        headless.Spawn("Cam", R"({ "name": "Main Camera", "tag": "MainCamera", "components": [
        { "type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 250, "orthographic": true,
          "orthographicSize": 9, "clearFlags": "Depth", "backgroundColor": [0.1, 0.2, 0.3, 1],
          "rect": { "x": 0, "y": 0.5, "width": 1, "height": 0.5 }, "depth": 2 } ] })");
    Camera* cam = e->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 250);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->clearFlags, Camera::ClearFlags::Depth);
    EXPECT_FLOAT_EQ(cam->backgroundColor.b, 0.3f);
    EXPECT_EQ(cam->rect, (Rect{0, 0.5f, 1, 0.5f}));
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, AViewOffsetShiftsTheViewAndConversionsButNotTheTransform) {
    Camera& cam = MakeCamera({1, 2, 3}, {0, 90, 0}); // looking along +x, right is -z
    const Vec3 point{11, 2, 3};
    const Vec3 before = cam.WorldToScreenPoint(point);
    ExpectNear(before, {540, 960, 10}, 1e-3f);

    cam.viewOffset = {0.5f, 0, 0}; // half a metre to the camera's right
    // The offset is in the camera's own axes: half a unit to the right is -z here, so z goes from
    // 3 to 2.5.
    ExpectNear(cam.viewPosition(), {1, 2, 2.5f}, 1e-5f);
    EXPECT_EQ(cam.transform().position(), Vec3(1, 2, 3));
    const Vec3 shifted = cam.WorldToScreenPoint(point);
    EXPECT_LT(shifted.x, before.x) << "the view moved right, so the point shows further left";
    EXPECT_NEAR(shifted.y, before.y, 1e-3f);
    // Every conversion agrees with the shifted view.
    ExpectNear(cam.ScreenToWorldPoint(shifted), point, 1e-3f);
    const Ray ray = cam.ScreenPointToRay(shifted);
    // The cross product of two unit vectors has the length of the sine of their angle, so near
    // zero means the ray runs along the line to the point.
    EXPECT_NEAR(glm::length(glm::cross(ray.direction, glm::normalize(point - ray.origin))), 0,
                1e-4f);
    const Vec4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vec4(point, 1);
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1080, shifted.x, 1e-2f);

    // The offset must not accumulate: back at zero, the first result returns.
    cam.viewOffset = Vec3(0);
    ExpectNear(cam.WorldToScreenPoint(point), before, 1e-4f);
}

} // namespace
