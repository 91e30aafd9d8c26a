/*
 * Drives an engine::World without a window for tests. Time moves only when a stepping method calls
 * Frame, so each test decides how many frames run. Spawn and LoadFailure feed inline text to the
 * world's assets.
 */
#include "tests/support/HeadlessWorld.h"

#include "engine/core/Template.h"

namespace testing_support {

HeadlessWorld::HeadlessWorld(uint64_t seed) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning, false);
    world_ = std::make_unique<engine::World>(engine::WorldOptions{seed});
}

HeadlessWorld::~HeadlessWorld() {
    // The world is destroyed while log_ is still alive.
    world_.reset();
}

void HeadlessWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        world_->Frame(dt);
}

void HeadlessWorld::StepSeconds(double seconds, float dt) {
    // The slack absorbs rounding: 50 frames of 0.02f add up to slightly less than 1 second, which
    // would otherwise cost a 51st frame.
    double end = world_->time().unscaledTime + seconds - 1e-6;
    while (world_->time().unscaledTime < end)
        world_->Frame(dt);
}

bool HeadlessWorld::StepUntil(const std::function<bool()>& done, double seconds, float dt) {
    const double end = now() + seconds;
    // The condition is tested only after a frame, so zero seconds returns false without calling
    // it.
    while (now() < end - 1e-9) {
        world_->Frame(dt);
        if (done()) return true;
    }
    return false;
}

engine::Ref<engine::Entity> HeadlessWorld::Spawn(const std::string& name, const std::string& json,
                                                 engine::Entity* parent) {
    // A name already loaded keeps its first text, and the json given later is ignored.
    if (!world_->assets().FindTemplate(name)) world_->assets().LoadText(name, json);
    return engine::TemplateInstantiator::Instantiate(*world_, *world_->assets().FindTemplate(name),
                                                     parent);
}

engine::LoadError HeadlessWorld::LoadFailure(const std::string& name, const std::string& json) {
    try {
        world_->assets().LoadText(name, json);
    } catch (const engine::LoadError& e) {
        return e;
    }
    // Marks the test as failed but lets it continue, hence the placeholder error below.
    ADD_FAILURE() << name << " loaded without an error";
    return engine::LoadError(name, "", "no error");
}

engine::Entity& HeadlessWorld::CreateEntity(const std::string& name, engine::Entity* parent) {
    return world_->CreateEntity(name, parent);
}

} // namespace testing_support
