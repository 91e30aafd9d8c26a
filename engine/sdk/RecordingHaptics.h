// Haptics backend for tests: records every play that reached the device and every use of the
// global switch, in order.
#pragma once

#include "engine/sdk/HapticsLibrary.h"

#include <ostream>
#include <vector>

namespace engine::sdk {

// One recorded call of any kind. The kind tells which fields carry data; the factories leave the
// others at their defaults.
struct HapticCall {
    enum class Kind { Haptic, Vibration, Switch };
    Kind kind = Kind::Haptic;
    HapticType type = HapticType::LightImpact; // Haptic
    HapticOptions options;                     // Haptic
    int milliseconds = 0;                      // Vibration
    bool active = true;                        // Switch

    // Leaves kind alone, since its default is already Haptic.
    static HapticCall Haptic(HapticType type, HapticOptions options = {}) {
        HapticCall c;
        c.type = type;
        c.options = options;
        return c;
    }
    static HapticCall Vibration(int milliseconds) {
        HapticCall c;
        c.kind = Kind::Vibration;
        c.milliseconds = milliseconds;
        return c;
    }
    static HapticCall Switch(bool active) {
        HapticCall c;
        c.kind = Kind::Switch;
        c.active = active;
        return c;
    }
    // Compares every field, including those the kind does not use, so expected values should come
    // from the factories, which leave unused fields equal.
    bool operator==(const HapticCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HapticCall& call);

class RecordingHaptics : public HapticsLibrary {
public:
    const std::vector<HapticCall>& calls() const { return calls_; }
    // Empties the record only; the switch and the suppressed count live in the base class and keep
    // their values.
    void Clear() { calls_.clear(); }

protected:
    // Reached only while the switch is on, because the base class filters plays first.
    void OnPlayHaptic(HapticType type, const HapticOptions& options) override {
        calls_.push_back(HapticCall::Haptic(type, options));
    }
    void OnVibrate(int milliseconds) override {
        calls_.push_back(HapticCall::Vibration(milliseconds));
    }
    // Repeated values are recorded too: switching on twice adds two Switch entries.
    void OnHapticsActiveChanged(bool active) override {
        calls_.push_back(HapticCall::Switch(active));
    }

private:
    std::vector<HapticCall> calls_;
};

} // namespace engine::sdk
