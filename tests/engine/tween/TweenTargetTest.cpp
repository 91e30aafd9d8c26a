// Value tweens through adaptors: how other modules plug their fades into the tween engine.
#include "tests/engine/tween/TweenFixture.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace tween_tests;

namespace {
// Stand-ins for a canvas group (a public field), an image (getter and setter) and a marker
// driven by free functions.
class Group : public Component {
public:
    float alpha = 1;
};
class Picture : public Component {
public:
    // Hands out a reference, unlike OffsetOf below, which returns a copy; the adaptor has to
    // accept both forms.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) {
        color_ = c;
        // Counts writes only while a test has supplied a counter.
        if (writes) ++*writes;
    }
    int* writes = nullptr; // outlives the component

private:
    // The alpha starts at 0, which gives the fade test a full way to go.
    Color color_{1, 0, 0, 0};
};
class Marker : public Component {
public:
    Vec3 offset{0, 0, 0};
};
Vec3 OffsetOf(const Marker& m) {
    return m.offset;
}
void SetOffsetOf(Marker& m, Vec3 v) {
    m.offset = v;
}
} // namespace

class TweenTargets : public TweenTest {};

TEST_F(TweenTargets, FieldsGettersAndFreeFunctionsReachTheirEndValuesExactly) {
    Entity& e = Make("Window");
    auto& group = e.AddComponent<Group>();
    auto& picture = e.AddComponent<Picture>();
    auto& marker = e.AddComponent<Marker>();
    // The three forms an adaptor can take: a pointer to a field, a getter and setter pair of
    // members, and a pair of free functions that receive the object.
    Tweens::To(TweenTarget<float>::Of<&Group::alpha>(group), 0.0f, 0.5f);
    Tweens::To(TweenTarget<Color>::Of<&Picture::color, &Picture::SetColor>(picture),
               Color{0.2f, 0.4f, 0.6f, 0.8f}, 0.5f);
    Tweens::To(TweenTarget<Vec3>::Of<&OffsetOf, &SetOffsetOf>(marker), Vec3{1, 2, 3}, 0.5f);
    Frames(15);
    // Out-quad is 0.75 of the way at half time, so alpha has gone from 1 to 0.25.
    EXPECT_NEAR(group.alpha, 0.25f, 1e-5f); // out-quad half way
    Frames(15);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(picture.color(), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(marker.offset, Vec3(1, 2, 3));
}

TEST_F(TweenTargets, AFadeDrivesOnlyTheAlphaAndLeavesTheColourFree) {
    Entity& e = Make("Indicator");
    auto& picture = e.AddComponent<Picture>();
    auto target = TweenTarget<Color>::Of<&Picture::color, &Picture::SetColor>(picture);
    Tweens::Fade(target, 1.0f, 0.5f);
    Frames(10);
    // The current alpha is passed back unchanged, so only the colour is altered. A fade that wrote
    // a whole colour remembered from its start would bring the red back.
    target.Set({0, 1, 0, picture.color().a}); // someone recolours it mid-fade
    Frames(20);
    EXPECT_EQ(picture.color(), (Color{0, 1, 0, 1}));
}

// The object an adaptor was made from serves as the tween's target, both for Kill and for noticing
// that it is gone.
TEST_F(TweenTargets, KillMatchesTheAdaptorsObjectAndItsDestructionEndsTheTween) {
    Entity& e = Make("Window");
    auto& group = e.AddComponent<Group>();
    auto& picture = e.AddComponent<Picture>();
    Tween fade = Tweens::To(TweenTarget<float>::Of<&Group::alpha>(group), 0.0f, 1);
    Tween tint = Tweens::To(TweenTarget<Color>::Of<&Picture::color, &Picture::SetColor>(picture),
                            Color::White(), 1);
    EXPECT_EQ(Tweens::Kill(e), 0); // the entity is not the component
    EXPECT_EQ(Tweens::Kill(group), 1);
    EXPECT_FALSE(fade.IsActive());
    int writes = 0;
    // The counter is attached after the group's tween is killed, and ten frames then give ten
    // writes, one a frame.
    picture.writes = &writes;
    Frames(10);
    EXPECT_EQ(writes, 10);
    // The next frame has to end the tween without calling the setter. The counter lives in the
    // test, so it can still be read, and must stay at 10.
    world().DestroyImmediate(picture);
    Frames(1);
    EXPECT_FALSE(tint.IsActive());
    EXPECT_EQ(writes, 10);
    EXPECT_EQ(ErrorLines(), 0u);
}

// A default-made adaptor refers to no object, and the refusal comes from To itself rather than
// from a later frame.
TEST_F(TweenTargets, AnEmptyAdaptorIsRefused) {
    EXPECT_THROW(Tweens::To(TweenTarget<float>(), 1.0f, 1), InvalidOperationError);
}
