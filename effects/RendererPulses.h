// RendererPulses: a fixed pool of short timed changes to what entities show (a flash, a pop),
// each over the renderers of one entity tree. Starting a pulse on an entity that has one running
// restarts it; with every record busy, the oldest is cut short. A pulse ends, and its renderers
// are put back by the owner's reset, when its time is up or its entity is gone or switched off.
// Records are made up front, so starting and running pulses allocates nothing.
#pragma once

#include "effects/RendererSet.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

#include <algorithm>
#include <vector>

namespace Effects {

class RendererPulses {
public:
    using Reset = void (*)(RendererSet& set);

    explicit RendererPulses(Reset reset) : reset_(reset) {}

    // At least one record.
    void Reserve(int capacity) { pulses_.resize(static_cast<size_t>(std::max(capacity, 1))); }
    // Starts the pulse of `root` (Reserve first) and returns its renderers.
    RendererSet& Start(engine::Entity& root);
    // Advances every pulse by `dt` and calls `apply(set, u)`, u going from 0 to 1 over
    // `seconds`.
    template <class Apply>
    void Advance(float dt, float seconds, Apply&& apply) {
        for (Pulse& p : pulses_) {
            if (!p.live) continue;
            engine::Entity* root = p.root.Get();
            p.age += dt;
            if (!root || !root->activeInHierarchy() || !(p.age < seconds)) {
                End(p);
                continue;
            }
            apply(p.set, p.age / seconds);
        }
    }
    // Ends every pulse at once.
    void EndAll();
    size_t live() const;

private:
    struct Pulse {
        engine::Ref<engine::Entity> root;
        RendererSet set;
        float age = 0;
        bool live = false;
    };
    void End(Pulse& p);

    std::vector<Pulse> pulses_;
    Reset reset_;
};

} // namespace Effects
