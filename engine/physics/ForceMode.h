// How Rigidbody::AddForce changes a body's speed. Every mode takes effect in the next physics
// step.
#pragma once

namespace engine {

enum class ForceMode {
    Force,          // applied during the next step: speed gained = force × step ÷ mass
    Impulse,        // speed gained = impulse ÷ mass
    VelocityChange, // speed gained = the given vector, whatever the mass
};

} // namespace engine
