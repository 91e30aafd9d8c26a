// InputInteraction: one interaction of a binding or an action, a small state machine fed with
// how far its control is actuated and with the clock. What each asks of its action:
//   press(pressPoint=0.5, behavior=0)  started when the control leaves rest; behavior 0 performs
//       when it crosses the press point and cancels at rest, 1 performs on the release instead,
//       2 performs on both
//   hold(duration=0.4, pressPoint=0.5)  started on press, performed once held for `duration`,
//       cancelled on release (before that, or after)
//   tap(duration=0.2, pressPoint=0.5)   started on press, performed on a release within
//       `duration`, cancelled once held longer
//   slowTap(duration=0.5, pressPoint=0.5)  started on press, performed on a release after at
//       least `duration`, cancelled on an earlier one
//   multiTap(tapCount=2, tapTime=0.2, tapDelay=0.75, pressPoint=0.5)  started on the first press,
//       performed on the release that completes `tapCount` taps, each held at most `tapTime`
//       and at most `tapDelay` after the last; cancelled when a tap is too long or too late
// A parameter of 0 (or less) means its default. A release is a fall below 3/4 of the press
// point. Without interactions of its own, a binding of a value action follows the "value" rule
// (started and performed when actuated, performed on each change, cancelled at rest) and one of
// a button action the press rule.
#pragma once

#include "engine/input/CallbackContext.h"
#include "engine/input/NameAndParameters.h"

#include <cstdint>
#include <optional>

namespace engine {

class InputInteraction {
public:
    enum class Kind : uint8_t { Value, Press, Hold, Tap, SlowTap, MultiTap };
    // What one step asks of the action, in order.
    enum class Change : uint8_t { Start, Perform, PerformAndEnd, Cancel };
    struct Changes {
        Change items[4];
        int count = 0;
        void Add(Change c) { items[count++] = c; }
    };

    // nullopt when the name is not an interaction known here. Throws std::invalid_argument on a
    // parameter that is not a number or out of range.
    static std::optional<InputInteraction> FromNameAndParameters(const NameAndParameters& p);
    static InputInteraction ForValue();
    static InputInteraction ForButton();
    // For messages: "press, hold, ...".
    static const char* KnownNames();

    Kind kind() const { return kind_; }
    // Waiting, Started or Performed.
    InputActionPhase phase() const { return phase_; }
    bool inProgress() const { return phase_ != InputActionPhase::Waiting; }
    // Its control now reads `magnitude` at `time`; `changed` tells a value action's rule that
    // the value itself moved. Runs Tick first.
    void Process(float magnitude, bool changed, double time, Changes& out);
    // The clock alone: a hold that has lasted, a tap held too long, a multi-tap gone stale.
    void Tick(double time, Changes& out);
    bool waitsOnClock() const;
    // Back to waiting (another interaction of the action finished). A control still actuated
    // must come back before it counts again.
    void Reset();

private:
    explicit InputInteraction(Kind kind);

    bool Released(float magnitude) const { return magnitude < pressPoint_ * kReleaseRatio; }
    void ProcessPress(float m, Changes& out);
    void ProcessMultiTap(float m, double time, Changes& out);
    void Go(InputActionPhase phase, Change change, Changes& out) {
        phase_ = phase;
        out.Add(change);
    }

    static constexpr float kReleaseRatio = 0.75f;

    Kind kind_;
    int behavior_ = 0;
    int tapCount_ = 2;
    float pressPoint_ = 0.5f;
    float duration_ = 0;
    float tapTime_ = 0.2f;
    float tapDelay_ = 0.75f;

    InputActionPhase phase_ = InputActionPhase::Waiting;
    bool armed_ = false;   // press: crossed the press point in this actuation
    bool latched_ = false; // held through a reset or a timeout: wait for the release
    uint8_t stage_ = 0;    // multiTap: 1 waiting for the release, 2 for the next press
    int taps_ = 0;
    float last_ = 0;
    double since_ = 0; // the press (or multiTap's last release)
};

} // namespace engine
