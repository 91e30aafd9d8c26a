// The fades and fills the game's windows, indicators and portals use.
#include "engine/render/MeshRenderer.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using namespace tween_tests;

class UiAndMaterialTweens : public TweenTest {};

// Durations and frame counts agree at 60 frames a second: the 0.5 s fade ends on frame 30, so
// alpha is still short of 1 after 29, and the chained 0.25 s scale needs 15 more.
TEST_F(UiAndMaterialTweens, AWindowFadesInAndItsPopInScalesUpWhenTheFadeCompletes) {
    Entity& window = Make("Window");
    auto& group = window.AddComponent<CanvasGroup>();
    group.SetAlpha(0);
    Entity& noThanks = world().CreateEntity("NoThanks", &window);
    noThanks.transform().SetLocalScale(Vec3(0));
    Tweens::Fade(group, 1, 0.5f).OnComplete([&noThanks] {
        Tweens::Scale(noThanks.transform(), 1.0f, 0.25f);
    });
    Frames(29);
    EXPECT_LT(group.alpha(), 1.0f);
    Frames(1);
    EXPECT_EQ(group.alpha(), 1.0f);
    // The completion callback has just started the scale in this same frame, so the child is still
    // at zero; it first grows on the next one.
    EXPECT_EQ(noThanks.transform().localScale(), Vec3(0));
    Frames(15);
    EXPECT_EQ(noThanks.transform().localScale(), Vec3(1));
}

TEST_F(UiAndMaterialTweens, ImagesFillFadeAndRecolour) {
    Entity& bar = Make("Progress");
    auto& progress = bar.AddComponent<Image>();
    progress.SetFillAmount(0);
    Entity& marker = Make("Touch");
    auto& touch = marker.AddComponent<Image>();
    touch.color = {0.5f, 0.5f, 0.5f, 0};
    Tweens::Fill(progress, 1, 1);
    Tweens::Fade(touch, 1, 0.5f);
    Frames(30);
    EXPECT_EQ(touch.color, (Color{0.5f, 0.5f, 0.5f, 1}));
    Tweens::ColorTo(touch, Color{1, 0, 0, 0.5f}, 0.25f);
    Frames(15);
    EXPECT_EQ(touch.color, (Color{1, 0, 0, 0.5f}));
    // The one-second fill has run beside both tweens on the other image: 30 + 15 + 15 frames make
    // its 60.
    Frames(15);
    EXPECT_EQ(progress.fillAmount(), 1.0f);
}

TEST_F(UiAndMaterialTweens, MaterialsFadeAndRecolourAndAreKilledByIdentity) {
    Entity& gun = Make("Indicator");
    auto& renderer = gun.AddComponent<MeshRenderer>();
    Material& own = renderer.material();
    own.color = {0, 1, 0, 0};
    Tween fade = Tweens::Fade(own, 1, 0.5f).OnComplete([&own] { Tweens::Fade(own, 0, 0.5f); });
    Frames(30);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(own.color, (Color{0, 1, 0, 1}));
    Frames(15);
    // Kill returns how many tweens it stopped. The first fade has finished and no longer counts,
    // which leaves the fade-out its callback started, caught halfway after 15 of 30 frames.
    EXPECT_EQ(Tweens::Kill(own), 1);
    const float stopped = own.color.a;
    EXPECT_GT(stopped, 0.0f);
    EXPECT_LT(stopped, 1.0f);
    // With the fade-out killed, nothing else writes alpha while this tween runs its 18 frames.
    Tweens::ColorTo(own, Color{1, 1, 1, 1}, 0.3f);
    Frames(18);
    EXPECT_EQ(own.color, Color::White());
}
