// Shared by the tween tests: a headless world stepped at 60 frames a second, and entities to
// tween.
#pragma once

#include "engine/core/Entity.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/HeadlessWorld.h"

#include <string>
#include <vector>

namespace tween_tests {

inline constexpr float kDt = 1.0f / 60.0f;

class TweenTest : public testing_support::HeadlessTest {
protected:
    engine::Entity& Make(const std::string& name, engine::Vec3 position = {0, 0, 0}) {
        engine::Entity& e = world().CreateEntity(name);
        e.transform().SetPosition(position);
        return e;
    }
    engine::TweenSystem& tweens() { return engine::TweenSystem::Of(world()); }
    void Frames(int n) { Step(n, kDt); }
    size_t ErrorLines() { return headless.log().Texts(engine::LogLevel::Error).size(); }
    std::vector<std::string> trace;
};

} // namespace tween_tests
