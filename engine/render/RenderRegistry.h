// RenderRegistry: the world's live cameras, lights, mesh renderers, particle systems and
// environments and render qualities, in the order they were enabled, so the renderer (and
// Camera::main) find them without walking the scenes. Components add themselves when enabled and
// leave when disabled.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

namespace engine {

class Camera;
class Environment;
class Light;
class MeshRenderer;
class ParticleSystem;
class RenderQuality;

class RenderRegistry : public WorldSystem {
public:
    RenderRegistry() {
        cameras_.reserve(8);
        lights_.reserve(8);
        renderers_.reserve(1024);
        particleSystems_.reserve(128);
        environments_.reserve(4);
        qualities_.reserve(2);
    }

    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    const std::vector<Ref<Light>>& lights() const { return lights_; }
    const std::vector<Ref<MeshRenderer>>& renderers() const { return renderers_; }
    const std::vector<Ref<ParticleSystem>>& particleSystems() const { return particleSystems_; }
    const std::vector<Ref<Environment>>& environments() const { return environments_; }
    const std::vector<Ref<RenderQuality>>& qualities() const { return qualities_; }
    // The quality in force: the one enabled last, or null.
    const RenderQuality* quality() const;

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    void Add(Environment& e);
    void Remove(Environment& e);
    void Add(RenderQuality& q);
    void Remove(RenderQuality& q);

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<ParticleSystem>> particleSystems_;
    std::vector<Ref<Environment>> environments_;
    std::vector<Ref<RenderQuality>> qualities_;
};

} // namespace engine
