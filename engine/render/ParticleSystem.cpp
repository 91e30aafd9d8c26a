/*
 * Runs a particle emitter on the CPU. Each step Simulate first ages and moves the living
 * particles, then emits new ones, then decides whether the cycle or the whole run is over.
 * Emission goes through EnsureBuffer, which seeds the generator and reserves space, then Room,
 * which caps the count, then EmitOneAt, which adds one particle. Play and Stop mostly set flags
 * that the next Simulate acts on, while Emit and the EmitAt calls add particles at once, whatever
 * those flags say.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

HG_ENUM(engine::ParticleSystem::Shape, "Sphere", "Cone");
HG_ENUM(engine::ParticleSystem::SimulationSpace, "World", "Local");
HG_COMPONENT(engine::ParticleSystem) {
    using engine::ParticleSystem;
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("burst", &ParticleSystem::burst);
    t.Field("rate", &ParticleSystem::rate);
    t.Field("lifetime", &ParticleSystem::lifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("palette", &ParticleSystem::palette);
    t.Field("speedRandomness", &ParticleSystem::speedRandomness);
    t.Field("sizeRandomness", &ParticleSystem::sizeRandomness);
    t.Field("endSizeFactor", &ParticleSystem::endSizeFactor);
    t.Field("drag", &ParticleSystem::drag);
    t.Field("gravity", &ParticleSystem::gravity);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Field("overUi", &ParticleSystem::overUi);
    // Loading writes this member directly, without SetMaxParticles, so EnsureBuffer has to clamp
    // it and reserve again.
    t.Field("maxParticles", &ParticleSystem::maxParticles_);
    t.Method("Play", &ParticleSystem::Play);
    // The cast picks the overload without arguments.
    t.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
    t.Method("Clear", &ParticleSystem::Clear);
}

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace

void ParticleSystem::OnCreate() {
    EnsureBuffer();
}

void ParticleSystem::OnEnable() {
    world().System<RenderRegistry>().Add(*this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    world().System<RenderRegistry>().Remove(*this);
    // Stopping also clears emitting_, without which the Play() of the next OnEnable would return
    // early and not start a fresh cycle.
    Stop(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::OnUpdate() {
    Simulate(world().time().deltaTime);
}

void ParticleSystem::EnsureBuffer() {
    // Seeded once: changing randomSeed after this has no effect.
    if (!seeded_) {
        // Each system draws from its own sequence, so effects never shift the game's numbers.
        uint64_t seed = randomSeed != 0
                            ? randomSeed
                            : (uint64_t(slot()) << 32) ^ generation() ^ 0x9E3779B97F4A7C15ull;
        rng_.Seed(seed);
        seeded_ = true;
    }
    if (maxParticles_ < 0) maxParticles_ = 0;
    // The buffer only grows; a lower limit keeps the larger capacity.
    if (particles_.capacity() < static_cast<size_t>(maxParticles_))
        particles_.reserve(maxParticles_);
}

void ParticleSystem::SetMaxParticles(int count) {
    maxParticles_ = std::max(count, 0);
    if (particles_.size() > static_cast<size_t>(maxParticles_)) particles_.resize(maxParticles_);
    EnsureBuffer();
}

void ParticleSystem::Play() {
    // Tests emitting_, not playing_, so a one-shot system whose last particles are still flying
    // can start again, and those particles stay.
    if (emitting_) return;
    EnsureBuffer();
    playing_ = true;
    emitting_ = true;
    // The opening burst is left to the next Simulate.
    cycleStarted_ = false;
    time_ = 0;
    emitCarry_ = 0;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

size_t ParticleSystem::Room(int count) const {
    // The subtraction is unsigned, so there must be no more particles than maxParticles_, and the
    // limit must not be negative; callers run EnsureBuffer first for the latter. With a limit of
    // 256 and 250 alive, a request for 10 gets 6.
    size_t room = static_cast<size_t>(maxParticles_) - particles_.size();
    return count > 0 ? std::min(static_cast<size_t>(count), room) : 0;
}

void ParticleSystem::Emit(int count) {
    EnsureBuffer();
    for (size_t i = 0, n = Room(count); i < n; ++i)
        EmitOne();
}

void ParticleSystem::EmitAt(const Vec3& position, int count) {
    EnsureBuffer();
    for (size_t i = 0, n = Room(count); i < n; ++i)
        EmitOneAt(position, false, nullptr);
}

void ParticleSystem::EmitAt(const Vec3& position, int count, const Color& color) {
    EnsureBuffer();
    for (size_t i = 0, n = Room(count); i < n; ++i)
        EmitOneAt(position, false, &color);
}

void ParticleSystem::EmitOne() {
    EmitOneAt(Vec3(0), true, nullptr);
}

// The order of random draws (z, phi, speed, size, palette) is part of the result: changing it
// changes how every effect with a fixed seed looks.
void ParticleSystem::EmitOneAt(const Vec3& at, bool fromEntity, const Color* color) {
    float z;
    if (shape == Shape::Cone) {
        float angle = std::clamp(coneAngle, 0.0f, 180.0f);
        // An even draw of z, with an even turn about the axis, spreads directions evenly over the
        // sphere's cap instead of crowding them at its middle. A 25 degree cone draws z from about
        // 0.906 to 1; 180 degrees gives the whole sphere.
        z = rng_.Range(std::cos(glm::radians(angle)), 1.0f);
    } else {
        z = rng_.Range(-1.0f, 1.0f);
    }
    float phi = rng_.Range(0.0f, kTwoPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 dir(r * std::cos(phi), r * std::sin(phi), z); // about +z, the entity's forward axis
    Vec3 origin = at;
    // In local space the origin and direction stay in the entity's frame, so neither is
    // transformed here.
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        if (fromEntity) origin = t.position();
        dir = t.rotation() * dir;
    }
    // Extra draws only for the options in use, so a plain system keeps its old sequence.
    float speed = startSpeed, size = startSize;
    // With startSpeed 10 and randomness 0.4, speeds run from 6 to 10.
    if (speedRandomness > 0) speed *= 1 - std::clamp(speedRandomness, 0.0f, 1.0f) * rng_.Value();
    if (sizeRandomness > 0) size *= 1 - std::clamp(sizeRandomness, 0.0f, 1.0f) * rng_.Value();
    Particle p;
    p.position = origin;
    p.velocity = dir * speed;
    p.size = p.startSize = size;
    if (color)
        p.color = *color;
    else if (!palette.empty())
        p.color = palette[static_cast<size_t>(rng_.Range(0, static_cast<int>(palette.size())))];
    else
        p.color = startColor;
    p.lifetime = lifetime;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that a not-a-number step also becomes zero.
    if (!(dt > 0)) dt = 0;
    if (!playing_ && particles_.empty()) return;

    Vec3 g(0, -kGravity * gravity, 0);
    // World down is turned into the entity's frame, so local particles still fall downwards when
    // the entity is tilted.
    if (simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The floor at zero stops a long step from
    // reversing it.
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    const bool sizing = endSizeFactor != 1;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still aged and
            // tested in this step.
            p = particles_.back(); // order does not matter to the renderer
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        // Survivors have age below lifetime, so the divisor is above zero. A factor of 3 at half
        // life gives twice the start size.
        if (sizing) p.size = p.startSize * (1 + (endSizeFactor - 1) * (p.age / p.lifetime));
        ++i;
    }

    if (emitting_) {
        if (!cycleStarted_) {
            cycleStarted_ = true;
            Emit(burst);
        }
        // The fraction is carried over: 1.25 particles due per step gives 1 now and a fifth one on
        // every fourth step. Whole particles that find no room are dropped, not saved for later.
        emitCarry_ += std::max(rate, 0.0f) * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        time_ += dt;
        if (time_ >= duration) {
            if (!loop) {
                emitting_ = false;
                time_ = std::max(duration, 0.0f);
            } else if (duration > 0) {
                // Each cycle that began during this step starts with its burst.
                float cycles = std::floor(time_ / duration);
                time_ -= cycles * duration;
                for (float c = 0; c < cycles && burst > 0 &&
                                  particles_.size() < static_cast<size_t>(maxParticles_);
                     ++c)
                    Emit(burst);
            } else {
                time_ = 0;
                Emit(burst); // a zero-length cycle: one burst per step
            }
        }
    }
    // A one-shot system counts as playing until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

} // namespace engine
