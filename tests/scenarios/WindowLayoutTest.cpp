// Every window as the player meets it, on each phone shape we aim for: no two controls shown
// overlap, every control lies on the screen clear of the safe insets, and every text shown fits
// its box at the size it was written for (measured with the shipped font).
#include "tests/support/ScenarioFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/SceneUI.h"
#include "framework/Statistics.h"
#include "ui/windows/LosingWindow.h"

#ifdef HEROGATE_HAS_DESKTOP
#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/TextLayout.h"
#endif

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

using testing_support::ScenarioTest;

namespace {

// The sizes and insets are pixels of the screen handed to engine::Screen, the insets being bands
// that controls have to keep clear of.
struct ScreenShape {
    const char* name;
    int width, height;
    // The vertical check takes insetBottom as the lower limit of y and the height minus insetTop
    // as the upper one, so y counts upward from the bottom edge. On 9x20 a control has to lie
    // between 70 and 2400 - 130 = 2270.
    int insetTop, insetBottom;
};
constexpr ScreenShape kShapes[] = {
    {"9x16", 1080, 1920, 0, 0},
    {"9x19_5", 1080, 2340, 120, 60},
    {"9x20", 1080, 2400, 130, 70},
    {"3x4", 1536, 2048, 0, 40},
};

// The order counts: the test casts its first parameter straight to this type, and the case name
// uses the same number as an index into kShownNames. A new window needs an entry in both and a
// longer range in the suite's instantiation.
enum class Shown { Hud, Settings, Victory, SecondChance, LevelLost };
constexpr const char* kShownNames[] = {"Hud", "Settings", "Victory", "SecondChance", "LevelLost"};

// The parameter is a pair of indices, first the window in Shown, then the phone shape in kShapes.
class WindowLayout : public ScenarioTest,
                     public ::testing::WithParamInterface<std::tuple<int, int>> {
protected:
    // The screen is set through static calls, so the shape of this case would stay for the next
    // test in the process unless it is put back.
    void TearDown() override {
        engine::Screen::Set(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::Screen::SetSafeInsets(0, 0);
    }
    SceneUI& ui() { return *world().FindObjectOfType<SceneUI>(); }
    // Takes the first match in the scene's order and passes over inactive entities, so a hidden
    // control of the same name is not returned. Gives null when nothing active has the name.
    engine::Entity* Find(const char* name) {
        for (const auto& e : world().activeScene().entities())
            if (e && !e->destroyed() && e->activeInHierarchy() && e->name() == name) return e.get();
        return nullptr;
    }
    // Presses the centre of the control's screen rectangle as a finger would, so the input path is
    // tested too. Press and release each get a frame of their own. A missing control ends only
    // this helper: the failure is recorded, but the caller runs on.
    void Tap(const char* name) {
        engine::Entity* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        const engine::Rect r = e->GetComponent<engine::RectTransform>()->screenRect();
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        auto& input = world().System<engine::InputSystem>();
        input.QueuePointerDown(at, engine::PointerKind::Touch);
        Step(1, kFrame);
        input.QueuePointerUp(at, engine::PointerKind::Touch);
        Step(1, kFrame);
    }
    // Brings the game to the window under test and lets every fade and pop-in finish.
    void Open(Shown what) {
        switch (what) {
        case Shown::Hud:
            break;
        case Shown::Settings:
            Tap("Settings Button");
            break;
        case Shown::Victory:
            Front().Win();
            break;
        case Shown::SecondChance:
            ui().LosingWindow().Loose(Front());
            break;
        // The final loss is reached through the second chance, as in play: Loose opens that first,
        // and a second later the loss is made final.
        case Shown::LevelLost:
            ui().LosingWindow().Loose(Front());
            StepSeconds(1);
            ui().LosingWindow().LooseForRealXD();
            break;
        }
        // A control still fading in would be left out by Visible and so escape the checks.
        StepSeconds(3);
    }
    // Fully shown: active, and no canvas group above it faded even partly.
    static bool Visible(const engine::Entity& e) {
        // Starts at the entity itself and climbs to the root. The alphas are judged one by one and
        // not multiplied: two groups at 0.992 pass, though together they give about 0.984.
        for (const engine::Entity* p = &e; p; p = p->parent())
            if (const auto* g = p->GetComponent<engine::CanvasGroup>(); g && g->alpha() < 0.99f)
                return false;
        return true;
    }
    // Collects each shown component of type T with its screen rectangle. The pointers are borrowed
    // from the scene's entities, so the list is meant for use before the world is stepped again.
    template <class T>
    std::vector<std::pair<T*, engine::Rect>> VisibleWith() {
        std::vector<std::pair<T*, engine::Rect>> out;
        for (const auto& e : world().activeScene().entities()) {
            if (!e || e->destroyed() || !e->activeInHierarchy() || !Visible(*e)) continue;
            T* c = e->GetComponent<T>();
            const auto* rect = e->GetComponent<engine::RectTransform>();
            if (!c || !rect) continue;
            const engine::Rect r = rect->screenRect();
            // A rectangle half a pixel or less wide or high shows nothing, so it is not held
            // against the others.
            if (r.width > 0.5f && r.height > 0.5f) out.push_back({c, r});
        }
        return out;
    }
};

// The comparisons are strict, so controls that merely touch do not overlap: with one from x = 0 to
// 100 and the next starting at 100, the test 100 < 100 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// For failure messages only; the casts cut off the fraction, so 10.9 is written as 10.
std::string Describe(const engine::Rect& r) {
    return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + "]";
}

TEST_P(WindowLayout, ControlsDoNotOverlapAndTextsFit) {
    const auto [shownIndex, shapeIndex] = GetParam();
    const ScreenShape& shape = kShapes[shapeIndex];
    // The shape is set before the boot so that the windows are laid out on it from their first
    // frame.
    engine::Screen::Set(shape.width, shape.height);
    engine::Screen::SetSafeInsets(shape.insetTop, shape.insetBottom);
    Statistics::SetCurrentLevelNumber(1); // past the first level's lessons
    Statistics::SetPlayerLevel(2);
    Boot();
    StepSeconds(3);
    Open(static_cast<Shown>(shownIndex));

    const auto buttons = VisibleWith<engine::Button>();
    // With an empty list the loops below would check nothing and the case would pass.
    ASSERT_FALSE(buttons.empty()) << "no control is shown";
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const auto& [button, r] = buttons[i];
        SCOPED_TRACE(button->entityName() + " " + Describe(r));
        EXPECT_TRUE(r.x >= 0 && r.x + r.width <= w) << "off the side";
        EXPECT_TRUE(r.y >= shape.insetBottom && r.y + r.height <= h - shape.insetTop)
            << "off the top or bottom, or under the safe insets";
        // Starting at i + 1 compares each pair once and no control with itself: four buttons give
        // six comparisons.
        for (size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(r, buttons[j].second))
                << "overlaps " << buttons[j].first->entityName() << " "
                << Describe(buttons[j].second);
    }

#ifdef HEROGATE_HAS_DESKTOP
    // Keeps each font after its first use, so several texts in one font read the file once.
    std::map<std::string, std::unique_ptr<engine::desktop::FontAtlas>> fonts;
    engine::desktop::TextLayout layout;
    for (const auto& [text, r] : VisibleWith<engine::Text>()) {
        if (text->text.empty()) continue;
        // A text without a font is measured with the fallback, and a name without a dot gets the
        // .ttf ending.
        std::string file = text->font.empty() ? "DejaVuSans.ttf" : text->font;
        if (file.find('.') == std::string::npos) file += ".ttf";
        auto& font = fonts[file];
        if (!font)
            font = engine::desktop::FontAtlas::FromFile(std::string(HEROGATE_ASSETS_DIR) +
                                                        "/fonts/" + file);
        ASSERT_TRUE(font) << file;
        // The font size is passed as written, so the box comes from rect() and not from the
        // on-screen rectangle in r.
        const engine::Rect box = text->entity().GetComponent<engine::RectTransform>()->rect();
        const float fit =
            layout.FitAtSize(*font, text->text, static_cast<float>(text->fontSize), box);
        // The result is the share of the written size at which the text fits: 0.9 for a text of
        // size 40 means it would need 36. The limit just under 1 leaves room for rounding.
        EXPECT_GE(fit, 0.999f) << "\"" << text->text << "\" of " << text->entityName() << " (size "
                               << text->fontSize << ") needs " << fit << " of its size to fit "
                               << box.width << " x " << box.height;
    }
#endif
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Turns the pair (1, 2) into Settings_9x20. GoogleTest takes only letters, digits and underscores
// here, which is why the shape names have no colon or dot.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    return std::string(kShownNames[std::get<0>(info.param)]) + "_" +
           kShapes[std::get<1>(info.param)].name;
}

// Range leaves out its end, so this makes 5 windows times 4 shapes, 20 cases. Both limits are
// written by hand and have to follow the lengths of Shown and kShapes.
INSTANTIATE_TEST_SUITE_P(Windows, WindowLayout,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Range(0, 4)),
                         CaseName);

} // namespace
