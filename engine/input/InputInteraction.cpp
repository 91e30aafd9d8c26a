/*
 * Turns a name with parameters into one interaction and runs it as a state machine fed with
 * readings and the clock. Process settles timeouts through Tick, then holds back a latched
 * control, then applies the rule of its kind. What follows is appended to the caller's Changes for
 * the action to carry out. Tick and Process measure from the same since_, so their times must come
 * from one clock.
 */
#include "engine/input/InputInteraction.h"

#include "engine/input/InputControl.h"

#include <stdexcept>

namespace engine {

namespace {
using Phase = InputActionPhase;

// An absent parameter reads as 0 here, so absent, zero and negative values all end in the
// fallback.
float OrDefault(const NameAndParameters& p, std::string_view key, float fallback) {
    const float v = p.Number(key, 0);
    return v > 0 ? v : fallback;
}
} // namespace

InputInteraction::InputInteraction(Kind kind) : kind_(kind) {}

const char* InputInteraction::KnownNames() {
    return "press, hold, tap, slowTap, multiTap";
}

InputInteraction InputInteraction::ForValue() {
    return InputInteraction(Kind::Value);
}

InputInteraction InputInteraction::ForButton() {
    return InputInteraction(Kind::Press);
}

std::optional<InputInteraction>
InputInteraction::FromNameAndParameters(const NameAndParameters& p) {
    const struct {
        const char* name;
        Kind kind;
        float duration;
    } kinds[] = {{"press", Kind::Press, 0},
                 {"hold", Kind::Hold, 0.4f},
                 {"tap", Kind::Tap, 0.2f},
                 {"slowTap", Kind::SlowTap, 0.5f},
                 {"multiTap", Kind::MultiTap, 0}};
    for (const auto& k : kinds) {
        if (!InputNameEquals(k.name, p.name)) continue;
        InputInteraction i(k.kind);
        i.pressPoint_ = OrDefault(p, "pressPoint", 0.5f);
        i.duration_ = OrDefault(p, "duration", k.duration);
        if (k.kind == Kind::Press) {
            const float behavior = p.Number("behavior", 0);
            if (behavior != 0 && behavior != 1 && behavior != 2)
                throw std::invalid_argument("press behavior must be 0, 1 or 2");
            i.behavior_ = static_cast<int>(behavior);
        }
        if (k.kind == Kind::MultiTap) {
            const float count = p.Number("tapCount", 2);
            // The round trip through int refuses fractions: 2.5 comes back as 2 and throws.
            if (count < 1 || count != static_cast<float>(static_cast<int>(count)))
                throw std::invalid_argument("multiTap tapCount must be a whole number from 1 on");
            i.tapCount_ = static_cast<int>(count);
            i.tapTime_ = OrDefault(p, "tapTime", 0.2f);
            i.tapDelay_ = OrDefault(p, "tapDelay", 0.75f);
        }
        return i;
    }
    return std::nullopt;
}

// A slowTap is judged only at its release and a performed hold has nothing left to time, so
// neither needs ticks.
bool InputInteraction::waitsOnClock() const {
    switch (kind_) {
    case Kind::Hold:
    case Kind::Tap:
        return phase_ == Phase::Started;
    case Kind::MultiTap:
        return stage_ != 0;
    default:
        return false;
    }
}

void InputInteraction::Reset() {
    phase_ = Phase::Waiting;
    armed_ = false;
    stage_ = 0;
    taps_ = 0;
    // Any actuation latches, even one below the press point. No Cancel is reported from here.
    latched_ = last_ > 0;
}

void InputInteraction::Tick(double time, Changes& out) {
    const double held = time - since_;
    switch (kind_) {
    case Kind::Hold:
        // Leaving Started keeps later ticks from performing the same hold again.
        if (phase_ == Phase::Started && held >= duration_)
            Go(Phase::Performed, Change::Perform, out);
        return;
    case Kind::Tap:
        if (phase_ == Phase::Started && held > duration_) {
            Go(Phase::Waiting, Change::Cancel, out);
            // The phase is Waiting again while the control is still down; without the latch, the
            // Process call that ran this Tick would start a new tap from the same press.
            latched_ = true;
        }
        return;
    case Kind::MultiTap:
        if ((stage_ == 1 && held > tapTime_) || (stage_ == 2 && held > tapDelay_)) {
            // Read stage_ before clearing it. Only a tap held too long needs the latch; after a
            // late second press the control is already up, so that press may start a new sequence
            // in the same call.
            latched_ = stage_ == 1;
            stage_ = 0;
            Go(Phase::Waiting, Change::Cancel, out);
        }
        return;
    default:
        return;
    }
}

void InputInteraction::Process(float m, bool changed, double time, Changes& out) {
    // Timeouts come first so that a late reading can't hide them: a 0.4 hold pressed at 1.0 and
    // next read as released at 1.5 yields Perform, then Cancel.
    Tick(time, out);
    last_ = m;
    if (latched_) {
        // A value must return to rest, the other kinds only fall below the release threshold,
        // 0.375 for a press point of 0.5.
        if (kind_ == Kind::Value ? m > 0 : !Released(m)) return;
        latched_ = false;
    }
    const bool pressed = m >= pressPoint_;
    switch (kind_) {
    case Kind::Value:
        if (m <= 0) {
            if (phase_ != Phase::Waiting) Go(Phase::Waiting, Change::Cancel, out);
        } else if (phase_ == Phase::Waiting) {
            out.Add(Change::Start);
            Go(Phase::Performed, Change::Perform, out);
        } else if (changed) {
            // The phase is already Performed, so only the change is reported.
            out.Add(Change::Perform);
        }
        return;
    case Kind::Press:
        ProcessPress(m, out);
        return;
    case Kind::Hold:
    case Kind::Tap:
    case Kind::SlowTap: {
        if (phase_ == Phase::Waiting) {
            if (pressed) {
                since_ = time;
                Go(Phase::Started, Change::Start, out);
            }
            return;
        }
        // Readings between the release threshold and the press point leave the phase alone, so
        // jitter there doesn't end the press.
        if (!Released(m)) return;
        // A hold that lasted has performed already (Tick); a tap held too long has ended.
        const double held = time - since_;
        const bool inTime = kind_ == Kind::Tap       ? held <= duration_
                            : kind_ == Kind::SlowTap ? held >= duration_
                                                     : false;
        Go(Phase::Waiting, inTime ? Change::PerformAndEnd : Change::Cancel, out);
        return;
    }
    case Kind::MultiTap:
        ProcessMultiTap(m, time, out);
        return;
    }
}

void InputInteraction::ProcessPress(float m, Changes& out) {
    const bool pressed = m >= pressPoint_;
    if (phase_ == Phase::Waiting) {
        if (m <= 0) return;
        Go(Phase::Started, Change::Start, out);
        armed_ = pressed;
        if (pressed && behavior_ != 1) Go(Phase::Performed, Change::Perform, out);
        return;
    }
    if (!armed_) {
        if (pressed) {
            armed_ = true;
            if (behavior_ != 1) Go(Phase::Performed, Change::Perform, out);
        } else if (m <= 0) {
            Go(Phase::Waiting, Change::Cancel, out);
        }
        return;
    }
    if (!Released(m)) return;
    armed_ = false;
    if (behavior_ == 0) {
        // Eased off: it may press again; at rest it is over.
        if (m <= 0)
            Go(Phase::Waiting, Change::Cancel, out);
        else
            phase_ = Phase::Started;
        return;
    }
    // Behaviors 1 and 2 end at the release threshold, without waiting for rest.
    Go(Phase::Waiting, Change::PerformAndEnd, out);
}

// since_ holds the press in stage 1 and the release in stage 2, while the phase stays Started
// throughout. With the defaults, a press at 0 and release at 0.1 count one tap; a press at 0.5 is
// within the delay, and its release at 0.6 performs.
void InputInteraction::ProcessMultiTap(float m, double time, Changes& out) {
    if (stage_ == 0) {
        if (m < pressPoint_) return;
        stage_ = 1;
        taps_ = 0;
        since_ = time;
        Go(Phase::Started, Change::Start, out);
    } else if (stage_ == 1) {
        if (!Released(m)) return;
        // Tick has ended a tap held too long.
        if (++taps_ >= tapCount_) {
            stage_ = 0;
            Go(Phase::Waiting, Change::PerformAndEnd, out);
        } else {
            stage_ = 2;
            since_ = time;
        }
    } else if (m >= pressPoint_) {
        stage_ = 1;
        since_ = time;
    }
}

} // namespace engine
