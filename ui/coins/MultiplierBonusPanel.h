// The bonus dial: a needle sweeps back and forth over a row of ranges, each carrying a
// multiplier. Entering another range raises OnChangeMultiplyValue; stopping the needle raises
// OnGetFinalMultiplyValue with the multiplier of the range it was last in (0 if none).
// The range layout operations are for authoring; the game itself never runs them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "ui/coins/KeyCurve.h"
#include "ui/coins/MultipierBonusData.h"

#include <vector>

namespace UI {

class MultiplierBonusPanel : public engine::Component {
    HG_REFLECTED(MultiplierBonusPanel);

public:
    enum class MoveType { LocalRotate = 0, LocalMove = 1 };

    engine::Event<float> OnChangeMultiplyValue;
    engine::Event<float> OnGetFinalMultiplyValue;

    float moveDuration = 1.0f;
    bool isInverseMove = false;
    KeyCurve moveCurve;
    MoveType moveType = MoveType::LocalRotate;

    engine::Vec2 MoveRangePointer() const { return moveRangePointer; }

    void StartMovePointer();
    void StopMovePointer();
    void CheckCurrentMultiply();
    // The needle's measure: its local angle about z in (-180, 180] degrees, or its local x.
    float PointerMeasure() const;

    float currentMultiplyValue() const { return _currentMultiplyValue; }
    bool sweeping() const { return _moveSequance.IsActive(); }
    std::vector<MultipierBonusData>& ranges() { return _multiplierBonusDatas; }

    // Authoring.
    void OnValidate();
    void InitRanges();
    void AverageValues();
    void RecalculateRanges(MultipierBonusData& data);
    void RecalculateAllRanges();

protected:
    void OnBeforeFirstFrame() override;

private:
    engine::Routine CheckerChangeMultiply();
    float EvaluateMoveCurve(float t) const { return moveCurve.Evaluate(t); }

    engine::Vec2 moveRangePointer{0, 0};
    engine::Ref<engine::Entity> pointer;
    std::vector<MultipierBonusData> _multiplierBonusDatas;
    float _currentMultiplyValue = 0;
    engine::Sequence _moveSequance;
    int _currentMultipierBonusData = -1; // index into the ranges; -1: none
    engine::RoutineHandle _checkerChangeMultiply;
};

} // namespace UI
