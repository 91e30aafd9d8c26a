// A saved float value: reads as 0.0 when the key is absent.
#pragma once

#include "framework/DataValueSavable.h"

#include <string>

class FloatDataValueSavable : public DataValueSavable<float> {
public:
    explicit FloatDataValueSavable(std::string saveKey) : DataValueSavable(std::move(saveKey)) {}
    void Save() override;

protected:
    void Load() override;
};
