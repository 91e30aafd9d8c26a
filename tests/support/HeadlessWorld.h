// The headless test fixture: a fresh world with a controllable clock, frame stepping, inline
// templates and a captured log.
#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testing_support {

class HeadlessWorld {
public:
    explicit HeadlessWorld(uint64_t seed = 1);
    ~HeadlessWorld();

    engine::World& world() { return *world_; }
    engine::AssetDatabase& assets() { return world_->assets(); }
    engine::LogCapture& log() { return log_; }

    // Steps `frames` frames of `dt` real seconds each.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps whole frames of `dt` until at least `seconds` of real time have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f);
    double now() const { return world_->time().unscaledTime; }
    // Steps frames of `dt` until `done` holds (checked after each) or `seconds` of real time
    // pass; says whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds, float dt = 1.0f / 60.0f);

    // Loads an inline template (or asset) text under `name` and instantiates templates.
    engine::Ref<engine::Entity> Spawn(const std::string& name, const std::string& json,
                                      engine::Entity* parent = nullptr);
    engine::Entity& CreateEntity(const std::string& name, engine::Entity* parent = nullptr);
    // Loads a text that must fail and returns its error; a load that succeeds fails the test.
    engine::LoadError LoadFailure(const std::string& name, const std::string& json);

private:
    engine::LogCapture log_;
    std::unique_ptr<engine::World> world_;
};

// gtest fixture flavour.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessWorld headless;
    engine::World& world() { return headless.world(); }
    engine::LogCapture& log() { return headless.log(); }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { headless.Step(frames, dt); }
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f) { headless.StepSeconds(seconds, dt); }
    bool StepUntil(const std::function<bool()>& done, double seconds, float dt = 1.0f / 60.0f) {
        return headless.StepUntil(done, seconds, dt);
    }
    double Now() const { return headless.now(); }
};

} // namespace testing_support
