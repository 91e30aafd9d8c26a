// A saved int value: reads as 0 when the key is absent.
#pragma once

#include "framework/DataValueSavable.h"

#include <string>

class IntDataValueSavable : public DataValueSavable<int> {
public:
    explicit IntDataValueSavable(std::string saveKey) : DataValueSavable(std::move(saveKey)) {}
    void Save() override;

protected:
    void Load() override;
};
