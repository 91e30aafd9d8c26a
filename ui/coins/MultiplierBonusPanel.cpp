/*
 * Swings a needle between two limits and tracks which range it is over. StartMovePointer builds
 * the looping tween and starts a routine that compares the needle's measure with the ranges each
 * frame; StopMovePointer ends both and reports the last multiplier. The current range and its
 * multiplier are not reset between sweeps. The layout methods work on the same list: they spread
 * the ranges evenly over the travel or fit the neighbours to an edited one.
 */
#include "ui/coins/MultiplierBonusPanel.h"

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

HG_ENUM(UI::MultiplierBonusPanel::MoveType, "LocalRotate", "LocalMove");

HG_COMPONENT(UI::MultiplierBonusPanel) {
    using UI::MultiplierBonusPanel;
    t.Field("moveDuration", &MultiplierBonusPanel::moveDuration);
    t.Field("isInverseMove", &MultiplierBonusPanel::isInverseMove);
    t.Field("moveCurve", &MultiplierBonusPanel::moveCurve);
    t.Field("moveType", &MultiplierBonusPanel::moveType);
    t.Field("moveRangePointer", &MultiplierBonusPanel::moveRangePointer);
    t.Field("pointer", &MultiplierBonusPanel::pointer);
    t.Field("_multiplierBonusDatas", &MultiplierBonusPanel::_multiplierBonusDatas);
    t.Method("StartMovePointer", &MultiplierBonusPanel::StartMovePointer);
    t.Method("StopMovePointer", &MultiplierBonusPanel::StopMovePointer);
}

namespace UI {

namespace Tweens = engine::Tweens;

namespace {
// Unlike std::clamp, defined (the upper limit wins) when the limits are swapped.
float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
} // namespace

void MultiplierBonusPanel::OnBeforeFirstFrame() {
    StartMovePointer();
}

// One loop is two tweens of moveDuration, out and back, so 1 second each way makes a 2-second
// swing. The handles of the tween and the routine are overwritten, so a running sweep has to be
// stopped first.
void MultiplierBonusPanel::StartMovePointer() {
    engine::Transform& needle = pointer->transform();
    _moveSequance = Tweens::NewSequence();
    const float x = moveRangePointer.x, y = moveRangePointer.y;
    if (moveType == MoveType::LocalRotate) {
        const float from = isInverseMove ? y : x;
        const float to = isInverseMove ? x : y;
        // Placed where the second tween ends, so one loop runs into the next without a jump.
        needle.SetLocalEulerAngles({0, 0, from});
        _moveSequance
            .Append(Tweens::LocalRotate(needle, engine::Vec3(0, 0, to), moveDuration)
                        .SetEase<&MultiplierBonusPanel::EvaluateMoveCurve>(*this))
            .Append(Tweens::LocalRotate(needle, engine::Vec3(0, 0, from), moveDuration)
                        .SetEase<&MultiplierBonusPanel::EvaluateMoveCurve>(*this));
    } else {
        engine::Vec3 p = needle.localPosition();
        p.x = x;
        needle.SetLocalPosition(p);
        _moveSequance
            .Append(Tweens::LocalMoveX(needle, y, moveDuration)
                        .SetEase<&MultiplierBonusPanel::EvaluateMoveCurve>(*this))
            .Append(Tweens::LocalMoveX(needle, x, moveDuration)
                        .SetEase<&MultiplierBonusPanel::EvaluateMoveCurve>(*this));
    }
    _moveSequance.SetLoops(-1);
    _checkerChangeMultiply = StartRoutine(CheckerChangeMultiply());
}

// Polls once a frame, so a range crossed entirely between two frames goes unreported.
engine::Routine MultiplierBonusPanel::CheckerChangeMultiply() {
    while (true) {
        CheckCurrentMultiply();
        co_await engine::NextFrame();
    }
}

float MultiplierBonusPanel::PointerMeasure() const {
    const engine::Transform& needle = pointer->transform();
    if (moveType == MoveType::LocalMove) return needle.localPosition().x;
    // Brings the angle into the signed form that bounds on either side of zero need: 350 becomes
    // -10, and -190 becomes 170.
    float angle = std::fmod(needle.localEulerAngles().z, 360.0f);
    if (angle < 0) angle += 360.0f;
    return angle > 180.0f ? angle - 360.0f : angle;
}

// Outside all ranges nothing changes, so the last multiplier stands. Ranges are compared by index,
// so passing between two with equal multipliers still raises the event.
void MultiplierBonusPanel::CheckCurrentMultiply() {
    const float measure = PointerMeasure();
    for (size_t i = 0; i < _multiplierBonusDatas.size(); ++i) {
        const MultipierBonusData& range = _multiplierBonusDatas[i];
        if (measure < range.minMaxOffset.x || measure > range.minMaxOffset.y) continue;
        if (int(i) == _currentMultipierBonusData) continue;
        _currentMultipierBonusData = int(i);
        _currentMultiplyValue = range.multiplyScoreValue;
        OnChangeMultiplyValue.Invoke(_currentMultiplyValue);
    }
}

// Reports the multiplier from the last check and takes no new measure. The event is raised on
// every call, even with no sweep running, so a listener needs its own guard, as VictoryReward has
// in awaiting_.
void MultiplierBonusPanel::StopMovePointer() {
    StopRoutine(_checkerChangeMultiply);
    _moveSequance.Kill(false);
    OnGetFinalMultiplyValue.Invoke(_currentMultiplyValue);
}

void MultiplierBonusPanel::OnValidate() {
    if (!_multiplierBonusDatas.empty()) return;
    _multiplierBonusDatas.emplace_back();
    _multiplierBonusDatas.back().Init(*this);
}

void MultiplierBonusPanel::InitRanges() {
    if (_multiplierBonusDatas.empty()) _multiplierBonusDatas.emplace_back();
    _multiplierBonusDatas.back().Init(*this);
    AverageValues();
}

void MultiplierBonusPanel::AverageValues() {
    const size_t n = _multiplierBonusDatas.size();
    if (n == 0) return;
    const float x = moveRangePointer.x, y = moveRangePointer.y;
    // The sum of the absolute values equals the travel when zero lies between the limits. From -90
    // to 90 with three ranges the step is 60, giving -90 to -30, -30 to 30 and 30 to 90.
    const float step = (std::abs(x) + std::abs(y)) / float(n);
    for (size_t i = 0; i < n; ++i) {
        MultipierBonusData& range = _multiplierBonusDatas[i];
        range.Init(*this);
        range.minMaxOffset = {Clamp(x + float(i) * step, x, y),
                              Clamp(x + float(i + 1) * step, x, y)};
    }
}

void MultiplierBonusPanel::RecalculateRanges(MultipierBonusData& data) {
    auto& list = _multiplierBonusDatas;
    // Matched by address: the argument must be an element of this panel's list, and a copy is
    // ignored.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const MultipierBonusData& r) { return &r == &data; });
    if (it == list.end()) return;
    const size_t i = size_t(it - list.begin());

    bool upperEdge = true;
    if (i == 0) {
        data.minMaxOffset.x = moveRangePointer.x;
    } else {
        MultipierBonusData& p = list[i - 1];
        // A lower bound pulled past the previous range's own lower bound stops there; otherwise
        // the previous range's upper bound follows it. With -90 to -30 and -30 to 30, moving the
        // second lower bound to -50 leaves the first at -90 to -50.
        if (data.minMaxOffset.x < p.minMaxOffset.x) {
            data.minMaxOffset.x = p.minMaxOffset.x;
            upperEdge = false;
        } else {
            p.minMaxOffset.y = data.minMaxOffset.x;
        }
    }
    if (!upperEdge) return;
    if (i + 1 == list.size()) {
        data.minMaxOffset.y = moveRangePointer.y;
    } else {
        MultipierBonusData& q = list[i + 1];
        if (data.minMaxOffset.y > q.minMaxOffset.y)
            data.minMaxOffset.y = q.minMaxOffset.x;
        else
            q.minMaxOffset.x = data.minMaxOffset.y;
    }
}

// InitRanges spreads the ranges evenly first, so bounds edited by hand are lost here.
void MultiplierBonusPanel::RecalculateAllRanges() {
    InitRanges();
    for (MultipierBonusData& range : _multiplierBonusDatas) {
        range.Init(*this);
        RecalculateRanges(range);
    }
}

} // namespace UI
