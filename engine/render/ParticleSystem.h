// ParticleSystem: a simple emitter. Each cycle of `duration` seconds starts with a burst and
// emits `rate` particles per second; particles fly from the entity at `startSpeed` (in random
// directions over a sphere, or within a cone about the entity's forward axis), fall with
// `gravity` times the world's gravity, slow down by `drag`, and die after `lifetime` seconds.
// Speed and size may vary per particle, colours may come from a palette, and a particle's size
// goes from its start size to `endSizeFactor` times it over its life. Particles live in a buffer
// reserved for `maxParticles`, so simulating allocates nothing; the renderer draws them from
// particles(). Simulation runs on game time in the per-frame step.
//
// One system can also serve many places: EmitAt puts particles at a given point (a pool of
// short bursts shared by every enemy, say) whether or not the system is playing.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Particle {
    Vec3 position{0, 0, 0}; // world space, or the entity's local space (see simulationSpace)
    Vec3 velocity{0, 0, 0};
    float size = 1;
    float startSize = 1;
    Color color;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
public:
    // The buffer for the default size comes with the component: one made inactive (a pooled
    // enemy's death effect) then allocates nothing when it first plays mid-level.
    ParticleSystem() { particles_.reserve(static_cast<size_t>(maxParticles_)); }

    enum class Shape { Sphere, Cone };
    enum class SimulationSpace { World, Local };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    float duration = 1;      // seconds per emission cycle
    bool loop = false;       // start a new cycle when one ends
    bool playOnAwake = true; // play whenever the component is enabled
    int burst = 0;           // particles emitted at the start of each cycle
    float rate = 0;          // particles per second during a cycle
    float lifetime = 1;      // seconds
    float startSpeed = 1;
    float startSize = 0.1f;
    Color startColor = Color::White();
    // When not empty, each particle takes one of these at random instead of startColor.
    std::vector<Color> palette;
    // 0..1: each particle's speed (size) is drawn between (1 - randomness) and 1 times the start
    // value.
    float speedRandomness = 0;
    float sizeRandomness = 0;
    // A particle's size at the end of its life, as a multiple of its start size.
    float endSizeFactor = 1;
    float drag = 0;    // fraction of the velocity lost per second
    float gravity = 0; // multiple of the world's gravity (9.81 down)
    Shape shape = Shape::Sphere;
    float coneAngle = 25; // degrees, for the cone shape
    SimulationSpace simulationSpace = SimulationSpace::World;
    uint32_t randomSeed = 0; // 0: seeded from the object itself
    // Drawn after the user interface, in front of every window (celebrations over a window).
    bool overUi = false;

    // Starts a new cycle unless emitting already.
    void Play();
    // Stops emitting; the particles already out live on unless asked to clear them.
    void Stop(StopBehavior behavior);
    void Stop() { Stop(StopBehavior::StopEmitting); }
    // Removes every particle.
    void Clear();
    // Emits `count` particles now (as many as fit).
    void Emit(int count);
    // Emits `count` particles at `position` (world space; the system's own space when it
    // simulates locally), flying out in the system's shape and turn. With a colour, they take it
    // instead of the start colour or palette.
    void EmitAt(const Vec3& position, int count);
    void EmitAt(const Vec3& position, int count, const Color& color);
    // Advances by `dt` seconds of game time (the per-frame step calls it).
    void Simulate(float dt);

    // Playing: started and not stopped; a one-shot system stops by itself once its cycle is over
    // and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }
    size_t particleCount() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }

    int maxParticles() const { return maxParticles_; }
    // Reserves the buffer again (particles beyond the new limit are dropped).
    void SetMaxParticles(int count);
    size_t bufferCapacity() const { return particles_.capacity(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    HG_REFLECTED(ParticleSystem);
    void EnsureBuffer();
    void EmitOne();
    void EmitOneAt(const Vec3& at, bool fromEntity, const Color* color);
    size_t Room(int count) const;

    int maxParticles_ = 256;
    std::vector<Particle> particles_;
    Rng rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool cycleStarted_ = false;
    float time_ = 0;
    float emitCarry_ = 0;
};

} // namespace engine
