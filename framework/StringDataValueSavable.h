// A saved string value: reads as "" when the key is absent.
#pragma once

#include "framework/DataValueSavable.h"

#include <string>

class StringDataValueSavable : public DataValueSavable<std::string> {
public:
    explicit StringDataValueSavable(std::string saveKey) : DataValueSavable(std::move(saveKey)) {}
    void Save() override;

protected:
    void Load() override;
};
