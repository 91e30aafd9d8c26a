#include "app/AutoplayBot.h"

#include "enemies/ActiveEnemiesContainer_SO.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHealthBase.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/SceneUI.h"
#include "heroes/SimpleGunRotateBehaviour.h"
#include "heroes/SimpleShootBehaviour.h"
#include "ui/buttons/MyButton.h"
#include "ui/tutorial/MainMechanichsTutorial.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LosingWindow.h"
#include "ui/windows/VictoryWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {

using My::Characters::Enemy::Enemy;
using My::Gameplay::Gun::Bevaviour::Rotate::SimpleGunRotateBehaviour;
using My::Gameplay::Gun::Bevaviour::Shoot::SimpleShootBehaviour;
using My::Scriptables::Container::ActiveEnemiesContainer_SO;

namespace {
constexpr float kGroupRadius = 4.0f;  // metres: enemies this close count as one group
constexpr float kMaxTurn = 90.0f;     // the gun turns no further either way
constexpr float kTouchHeight = 0.35f; // drags run across the lower arena, clear of the buttons
constexpr double kAfterTap = 0.5;     // seconds for a window to react to a tap

bool Alive(const Enemy& e) {
    return e.health && e.health->isAlive();
}

bool Interactable(const UI::CanvasGroupBased& window) {
    return window.IsShown() && window.canvasGroupRef().interactable;
}
} // namespace

AutoplayBot::AutoplayBot(engine::World& world, uint64_t seed)
    : world_(world), state_(seed ^ 0x9E3779B97F4A7C15ull) {}

uint64_t AutoplayBot::Draw() {
    // splitmix64: the same seed draws the same choices on every platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double AutoplayBot::Now() const {
    return world_.time().unscaledTime;
}

void AutoplayBot::Tap(const engine::Component& element) {
    const auto* rect = element.entity().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->screenRect();
    touch_ = {r.x + r.width / 2, r.y + r.height / 2};
    world_.System<engine::InputSystem>().QueuePointerDown(touch_, engine::PointerKind::Touch);
    gesture_ = Gesture::Tapped;
    waitUntil_ = Now() + kAfterTap;
}

bool AutoplayBot::TapWhenShown(const char* entityName) {
    for (const auto& e : world_.activeScene().entities())
        if (e && !e->destroyed() && e->activeInHierarchy() && e->name() == entityName) {
            Tap(*e->GetComponent<engine::RectTransform>());
            return true;
        }
    return false;
}

void AutoplayBot::RestartLevel() {
    if (!ui_) return;
    // A drag still held is let go first, so the tap is a press of its own.
    if (gesture_ == Gesture::Pressed)
        world_.System<engine::InputSystem>().QueueTouch(0, engine::TouchPhase::Ended, touch_);
    Tap(ui_->GameWindow().RestartButton());
}

void AutoplayBot::Update() {
    auto& input = world_.System<engine::InputSystem>();
    // The second half of a gesture started last frame.
    if (gesture_ == Gesture::Tapped) {
        input.QueuePointerUp(touch_, engine::PointerKind::Touch);
        gesture_ = Gesture::None;
        return;
    }
    if (gesture_ == Gesture::Pressed) {
        if (turner_) {
            const float turned = turner_->yRotation() - yawBefore_;
            if (std::abs(turned) > 1.0f && std::abs(turner_->yRotation()) < kMaxTurn - 0.5f &&
                std::abs(dragPixels_) > 10.0f) {
                const float learnt = dragPixels_ / turned;
                if (std::abs(learnt) > 0.2f && std::abs(learnt) < 100.0f) pixelsPerDegree_ = learnt;
            }
        }
        input.QueueTouch(0, engine::TouchPhase::Ended, touch_);
        gesture_ = Gesture::None;
        ++shots_;
        return;
    }
    if (Now() < waitUntil_) return;
    if (!ui_) ui_ = world_.FindObjectOfType<SceneUI>();
    if (!ui_) return;

    if (UI::LosingWindow::FakeLost) {
        // The gate fell: one seeded decision per fall, once the window takes touches. The
        // window's buttons pop in after it fades in, so a tap may land before they have their
        // size: tap the chosen one again until the window answers.
        if (Interactable(ui_->LosingWindow())) {
            if (!fallChoice_) fallChoice_ = Draw() % 2 == 0 ? "Get Help Button" : "Give Up Button";
            TapWhenShown(fallChoice_);
        }
        return;
    }
    fallChoice_ = nullptr;
    if (Interactable(ui_->VictoryWindow())) {
        // One seeded choice per win: claim the heroes on the field or go on without them.
        if (!winChoice_) winChoice_ = Draw() % 2 == 0 ? "Claim Button" : "No Thanks Button";
        if (!TapWhenShown(winChoice_)) Tap(ui_->VictoryWindow().ContinueButton());
        return;
    }
    winChoice_ = nullptr;
    if (Interactable(ui_->LosingWindow())) {
        // The restart comes once the level has reported its loss.
        if (ui_->LosingWindow().RestartButton().entity().activeInHierarchy())
            Tap(ui_->LosingWindow().RestartButton());
        return;
    }
    if (ui_->GameWindow().IsShown()) Play();
}

void AutoplayBot::Play() {
    if (!shooter_) shooter_ = world_.FindObjectOfType<SimpleShootBehaviour>();
    if (!turner_) turner_ = world_.FindObjectOfType<SimpleGunRotateBehaviour>();
    if (!shooter_ || !turner_ || !shooter_->CanShoot) return;
    if (std::optional<engine::Vec3> target = DensestGroup()) {
        Aim(*target);
        return;
    }
    // The first lessons ask for shots at an empty field: fire along the line the gun holds, so
    // that the next hero runs into the last one and they merge.
    if (!tutorial_) tutorial_ = world_.FindObjectOfType<My::Tutorial::MainMechanichsTutorial>();
    if (tutorial_ && (tutorial_->openLesson() == 0 || tutorial_->openLesson() == 1))
        Aim(shooter_->transform().position() +
            shooter_->transform().rotation() *
                glm::angleAxis(glm::radians(turner_->yRotation()), engine::Vec3(0, 1, 0)) *
                engine::Vec3(0, 0, 10));
}

std::optional<engine::Vec3> AutoplayBot::DensestGroup() {
    // The live-enemy lists are shared assets: found once, kept for the bot's life.
    if (fields_.empty()) world_.assets().FindAll(fields_);
    const Enemy* best = nullptr;
    int bestCount = 0;
    engine::Vec3 bestCentre{0, 0, 0};
    for (const ActiveEnemiesContainer_SO* field : fields_)
        for (const auto& a : field->activeEnemies) {
            const Enemy* e = a.Get();
            if (!e || !Alive(*e)) continue;
            const engine::Vec3 at = e->transform().position();
            int count = 0;
            engine::Vec3 sum{0, 0, 0};
            for (const auto& b : field->activeEnemies) {
                const Enemy* o = b.Get();
                if (!o || !Alive(*o)) continue;
                const engine::Vec3 p = o->transform().position();
                if (glm::distance(p, at) > kGroupRadius) continue;
                ++count;
                sum += p;
            }
            if (count > bestCount) {
                best = e;
                bestCount = count;
                bestCentre = sum / static_cast<float>(count);
            }
        }
    if (!best) return std::nullopt;
    return bestCentre;
}

void AutoplayBot::Aim(engine::Vec3 target) {
    const engine::Transform& gun = shooter_->transform();
    const engine::Vec3 local = glm::inverse(gun.rotation()) * (target - gun.position());
    float desired = glm::degrees(std::atan2(local.x, local.z));
    desired = std::clamp(desired, -kMaxTurn, kMaxTurn);
    yawBefore_ = turner_->yRotation();
    const float width = static_cast<float>(engine::Screen::width());
    float dx = (desired - yawBefore_) * pixelsPerDegree_;
    dx = std::clamp(dx, -width * 0.9f, width * 0.9f);
    dragPixels_ = dx;
    const float y = static_cast<float>(engine::Screen::height()) * kTouchHeight;
    const engine::Vec2 from{width / 2 - dx / 2, y};
    touch_ = {width / 2 + dx / 2, y};
    auto& input = world_.System<engine::InputSystem>();
    input.QueueTouch(0, engine::TouchPhase::Began, from);
    input.QueueTouch(0, engine::TouchPhase::Moved, touch_);
    gesture_ = Gesture::Pressed;
}

} // namespace app
