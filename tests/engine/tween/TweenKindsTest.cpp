// Every kind of transform tween lands exactly on its end value in the frame its duration ends.
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>

#include <functional>

using namespace engine;
using namespace tween_tests;

namespace {

// Starts each kind of transform tween from a table and checks that it is under way at frame 30,
// still active at frame 59 and on its end value at frame 60. A table row supplies a function that
// starts the tween, one that reads the affected value and the value expected at the end. The
// readers turn positions, scales and quaternions into the same four-component vector, so one test
// body and one comparison serve all rows. The tests after the table look at what end values cannot
// show: the path of a jump, the way round of a rotation and the bounds of a shake.
Vec4 Q(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// A row of the table. A new row needs a duration of 1 s, because the test counts 60 frames, and a
// reader for the same space, local or world, that its tween writes.
struct Kind {
    const char* name;
    bool parented; // local tweens run under a moved, turned and scaled parent
    // Returns the running tween, so that the test can attach its completion callback before the
    // first frame.
    std::function<Tween(Transform&)> start;
    std::function<Vec4(const Transform&)> read;
    // Laid out as read returns it: x, y, z and 0 for positions and scales, x, y, z, w for
    // rotations.
    Vec4 end;
    // Zero asks ExpectEnd for exact equality; any other value also makes it ignore signs.
    float tolerance = 0; // rotations are renormalised by the transform
};

// Three different coordinates, none of them zero, so a single-axis tween that disturbed another
// axis would be noticed: MoveX to 7 has to give 7, 2, 3.
const Vec3 kStart{1, 2, 3};

// The fourth component is a constant 0, which matches the 0 ending each expected vector.
Vec4 Pos(const Transform& t) {
    return Vec4(t.position(), 0);
}
// Kept apart from Pos because under the test's parent the two give different values.
Vec4 LocalPos(const Transform& t) {
    return Vec4(t.localPosition(), 0);
}
Vec4 ScaleOf(const Transform& t) {
    return Vec4(t.localScale(), 0);
}
// Used for the tweens that set a local rotation; the parent's own quarter turn does not appear in
// it.
Vec4 LocalRot(const Transform& t) {
    return Q(t.localRotation());
}
Vec4 Rot(const Transform& t) {
    return Q(t.rotation());
}

// Builds the rows on request, when the suite below is instantiated, and returns them by value.
std::vector<Kind> Kinds() {
    return {
        {"Move",
         false,
         [](Transform& t) {
             return Tweens::Move(t, {4, 5, 6}, 1);
         },
         Pos,
         {4, 5, 6, 0}},
        {"MoveX", false, [](Transform& t) { return Tweens::MoveX(t, 7, 1); }, Pos, {7, 2, 3, 0}},
        {"MoveY", false, [](Transform& t) { return Tweens::MoveY(t, -7, 1); }, Pos, {1, -7, 3, 0}},
        {"MoveZ",
         false,
         [](Transform& t) { return Tweens::MoveZ(t, 0.5f, 1); },
         Pos,
         {1, 2, 0.5f, 0}},
        {"LocalMove",
         true,
         [](Transform& t) {
             return Tweens::LocalMove(t, {4, 5, 6}, 1);
         },
         LocalPos,
         {4, 5, 6, 0}},
        {"LocalMoveX",
         true,
         [](Transform& t) { return Tweens::LocalMoveX(t, -3, 1); },
         LocalPos,
         {-3, 2, 3, 0}},
        {"LocalMoveY",
         true,
         [](Transform& t) { return Tweens::LocalMoveY(t, 9, 1); },
         LocalPos,
         {1, 9, 3, 0}},
        {"LocalMoveZ",
         true,
         [](Transform& t) { return Tweens::LocalMoveZ(t, 0, 1); },
         LocalPos,
         {1, 2, 0, 0}},
        {"Jump",
         false,
         [](Transform& t) {
             // Two hops of height 3. The height has to be back at zero at the end, leaving y at
             // exactly 2.
             return Tweens::Jump(t, {4, 2, -1}, 3, 2, 1);
         },
         Pos,
         {4, 2, -1, 0}},
        {"ScaleVector",
         false,
         [](Transform& t) {
             return Tweens::Scale(t, Vec3{2, 3, 4}, 1);
         },
         ScaleOf,
         {2, 3, 4, 0}},
        {"ScaleUniform",
         false,
         [](Transform& t) { return Tweens::Scale(t, 0.0f, 1); },
         ScaleOf,
         {0, 0, 0, 0}},
        {"PunchScale",
         false,
         [](Transform& t) {
             // A punch ends on the scale it started from, so the end value alone would also fit a
             // tween that did nothing. The check half way through the test is what shows that it
             // ran.
             return Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1, 6, 0.5f);
         },
         ScaleOf,
         {1, 1, 1, 0}},
        {"LocalRotateEuler", true,
         [](Transform& t) {
             return Tweens::LocalRotate(t, Vec3{0, 90, 0}, 1);
         },
         LocalRot, Q(QuatFromEuler({0, 90, 0})), 1e-6f},
        {"LocalRotateBeyond360", true,
         [](Transform& t) {
             // 450 degrees is a full turn and 90 more, so the final orientation is that of 90
             // degrees even though the tween passes through the extra turn.
             return Tweens::LocalRotate(t, Vec3{0, 0, 450}, 1, RotateMode::FastBeyond360);
         },
         LocalRot, Q(QuatFromEuler({0, 0, 90})), 1e-6f},
        {"LocalRotateQuaternion", true,
         [](Transform& t) {
             return Tweens::LocalRotate(t, QuatFromEuler({30, 0, 10}), 1);
         },
         LocalRot, Q(QuatFromEuler({30, 0, 10})), 1e-6f},
        {"LookAt", false,
         [](Transform& t) {
             // Seen from kStart the point lies straight along negative z: (1, 2, -7) - (1, 2, 3) =
             // (0, 0, -10), hence the direction in the expected value.
             return Tweens::LookAt(t, {1, 2, -7}, 1);
         },
         Rot, Q(LookRotation({0, 0, -1})), 1e-6f},
        {"ShakePosition",
         true,
         [](Transform& t) { return Tweens::ShakePosition(t, 1, 0.5f); },
         LocalPos,
         {1, 2, 3, 0}},
    };
}

class TweenKinds : public TweenTest, public testing::WithParamInterface<Kind> {};

// Compares component by component so that a failure names the one that is off. Rotations compare
// magnitudes, since a quaternion and its negation are the same rotation and a tween may arrive at
// either.
void ExpectEnd(const Vec4& got, const Kind& k) {
    for (int i = 0; i < 4; ++i) {
        if (k.tolerance == 0)
            EXPECT_EQ(got[i], k.end[i]) << k.name << " component " << i;
        else
            EXPECT_NEAR(std::abs(got[i]), std::abs(k.end[i]), k.tolerance)
                << k.name << " component " << i;
    }
}

} // namespace

TEST_P(TweenKinds, ReachTheirEndValueExactlyAtTheirDuration) {
    const Kind& k = GetParam();
    Entity* parent = nullptr;
    if (k.parented) {
        // Moved, turned and scaled, the parent makes local and world values differ, so a local
        // tween that wrote world values would miss its end.
        parent = &Make("Parent", {10, 0, 0});
        parent->transform().SetLocalRotation(QuatFromEuler({0, 90, 0}));
        parent->transform().SetLocalScale({2, 2, 2});
    }
    // With no parent the entity is a root, and setting its local position below sets its world
    // position too.
    Entity& e = world().CreateEntity("Tweened", parent);
    e.transform().SetLocalPosition(kStart);
    // Taken before the tween exists, for the half-way comparison.
    const Vec4 before = k.read(e.transform());

    bool completed = false;
    Tween t = k.start(e.transform()).OnComplete([&] { completed = true; });
    Frames(30);
    EXPECT_NE(k.read(e.transform()), before) << k.name << " has not moved half way through";
    // Frame 59, the last one before the duration of 1 s is reached; neither the state nor the
    // callback may be early.
    Frames(29);
    EXPECT_TRUE(t.IsActive()) << k.name;
    EXPECT_FALSE(completed);
    Frames(1);
    EXPECT_TRUE(completed) << k.name;
    EXPECT_FALSE(t.IsActive());
    ExpectEnd(k.read(e.transform()), k);
    Frames(5); // nothing moves it afterwards
    ExpectEnd(k.read(e.transform()), k);
}

// GoogleTest makes one test per row and labels it with the row's name, so names must be unique as
// well as free of spaces.
INSTANTIATE_TEST_SUITE_P(Transform, TweenKinds, testing::ValuesIn(Kinds()),
                         [](const testing::TestParamInfo<Kind>& i) {
                             return std::string(i.param.name);
                         });

class TweenShapesOnTransforms : public TweenTest {};

// With linear easing, time and progress are equal. A hop is a parabola, so a quarter of the way
// through a single hop of height 2 gives 4 * 0.25 * 0.75 * 2 = 1.5, while with two hops the same
// moment is the top of the first.
TEST_F(TweenShapesOnTransforms, AJumpRisesItsPowerAboveTheLineAtEachHop) {
    Entity &one = Make("One"), &two = Make("Two");
    Tweens::Jump(one.transform(), {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
    Tweens::Jump(two.transform(), {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(one.transform().position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(two.transform().position().y, 2.0f, 1e-4f); // top of the first of two hops
    // Half way: the single hop is at its top, and the double one is between hops, back on the
    // line.
    Frames(15);
    EXPECT_NEAR(one.transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(one.transform().position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(two.transform().position().y, 0.0f, 1e-4f); // touches down between hops
}

// Each single-axis tween must leave the other two coordinates as it finds them. If it wrote back a
// whole position remembered from its start, the three would undo one another.
TEST_F(TweenShapesOnTransforms, SingleCoordinateMovesComposeOnOneTransform) {
    // A chasing bullet runs an x, a z and a height tween at once on its transform.
    Entity& e = Make("Bullet", {0, 0, 0});
    Tweens::MoveX(e.transform(), 2, 1).SetEase(Ease::Linear);
    Tweens::MoveZ(e.transform(), 4, 0.5f).SetEase(Ease::Linear);
    Tweens::MoveY(e.transform(), 1, 1).SetEase(Ease::Linear);
    // At 0.25 s x is 2 * 0.25, y is 0.25 and z, with half the duration, is already half way to 4.
    Frames(15);
    EXPECT_NEAR(e.transform().position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(e.transform().position().y, 0.25f, 1e-5f);
    EXPECT_NEAR(e.transform().position().z, 2.0f, 1e-5f);
    // The z tween ended at frame 30; its value has to survive another 30 frames of the x and y
    // tweens.
    Frames(45);
    EXPECT_EQ(e.transform().position(), Vec3(2, 1, 4));
}

TEST_F(TweenShapesOnTransforms, ALookAtAimsAtThePointWhereItStoodAtTheStart) {
    Entity& e = Make("Hero");
    // From the origin the point lies along positive x. From the later position it would lie along
    // positive z, so the final forward vector tells which position was used.
    Tweens::LookAt(e.transform(), {5, 0, 0}, 0.5f);
    // One frame lets the tween start and fix its end rotation before the entity is moved.
    Frames(1);
    e.transform().SetPosition({5, 0, -5}); // moving afterwards does not change the end rotation
    Frames(30);
    EXPECT_NEAR(glm::dot(e.transform().forward(), Vec3(1, 0, 0)), 1.0f, 1e-5f);
}

// From 0 the short way to 350 is 10 degrees backwards, so half way is -5, read as 355. Beyond360
// keeps the angle as given and passes 175.
TEST_F(TweenShapesOnTransforms, FastRotationTakesTheShortWayAndBeyond360TakesTheLongWay) {
    Entity &fast = Make("Fast"), &beyond = Make("Beyond");
    Tweens::LocalRotate(fast.transform(), Vec3{0, 0, 350}, 1).SetEase(Ease::Linear);
    Tweens::LocalRotate(beyond.transform(), Vec3{0, 0, 350}, 1, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(fast.transform().localEulerAngles().z, 355.0f, 1e-3f);
    EXPECT_NEAR(beyond.transform().localEulerAngles().z, 175.0f, 1e-3f);
}

TEST_F(TweenShapesOnTransforms, AShakeStaysWithinItsStrengthAndMovesEveryFrame) {
    Entity& e = Make("Gate", {0, 1, 0});
    // A different strength on each axis, and zero on z, shows whether the limits are applied per
    // axis. The fade-out is off, so the full strength is available throughout.
    Tweens::ShakePosition(e.transform(), 0.5f, Vec3{0.1f, 0.2f, 0.0f}, 10, 90, false);
    Vec3 previous = e.transform().position();
    int moved = 0;
    // 29 of the tween's 30 frames; the last one is left for the return to rest.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        const Vec3 p = e.transform().position();
        EXPECT_LE(std::abs(p.x), 0.1f + 1e-6f);
        // Offsets are measured from the rest position, whose y is 1.
        EXPECT_LE(std::abs(p.y - 1), 0.2f + 1e-6f);
        EXPECT_EQ(p.z, 0.0f);
        moved += p != previous;
        previous = p;
    }
    // Leaves room for two frames that happen to repeat the position before them.
    EXPECT_GE(moved, 27);
    Frames(1);
    EXPECT_EQ(e.transform().position(), Vec3(0, 1, 0));
}
