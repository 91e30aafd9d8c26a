// A level's progress record, copied by value: the current value within a minimum and a maximum.
#pragma once

class LevelProgress {
public:
    // An empty record: 0 of the range 0 … 1.
    LevelProgress() = default;
    // The range must not be empty: equal bounds throw engine::ArgumentOutOfRangeError.
    LevelProgress(float currentValue, float minValue, float maxValue);

    // 0 at the minimum, 1 at the maximum (not clamped).
    float Progress() const { return (CurrentValue - _minValue) / (_maxValue - _minValue); }
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }

    float CurrentValue = 0;

private:
    float _minValue = 0;
    float _maxValue = 1;
};
