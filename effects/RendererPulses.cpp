/*
 * Picks, fills and frees the pool's records: a pulse on the same root is reused first, then a free
 * record, then the oldest.
 */
#include "effects/RendererPulses.h"

namespace Effects {

RendererSet& RendererPulses::Start(engine::Entity& root) {
    // The search for the oldest needs at least one record.
    if (pulses_.empty()) Reserve(1);
    Pulse* chosen = nullptr;
    for (Pulse& p : pulses_)
        if (p.live && p.root.Get() == &root) chosen = &p;
    if (!chosen)
        for (Pulse& p : pulses_)
            if (!p.live) {
                chosen = &p;
                break;
            }
    if (!chosen) {
        chosen = &*std::max_element(pulses_.begin(), pulses_.end(),
                                    [](const Pulse& a, const Pulse& b) { return a.age < b.age; });
        // Resets the old entity's renderers before Collect overwrites the set.
        End(*chosen);
    }
    chosen->root = root;
    chosen->set.Collect(root);
    chosen->age = 0;
    chosen->live = true;
    return chosen->set;
}

void RendererPulses::End(Pulse& p) {
    // Must come before Clear, which would leave the reset nothing to reach.
    reset_(p.set);
    p.set.Clear();
    p.root.Reset();
    p.live = false;
}

void RendererPulses::EndAll() {
    for (Pulse& p : pulses_)
        if (p.live) End(p);
}

size_t RendererPulses::live() const {
    return static_cast<size_t>(
        std::count_if(pulses_.begin(), pulses_.end(), [](const Pulse& p) { return p.live; }));
}

} // namespace Effects
