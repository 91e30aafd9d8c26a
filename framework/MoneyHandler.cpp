#include "framework/MoneyHandler.h"

#include "engine/core/Errors.h"
#include "engine/core/Static.h"
#include "framework/StoredKeys.h"

#include <climits>
#include <memory>

namespace {
// Created on first use, so each new world reads the balance from its own store again.
engine::Static<std::unique_ptr<IntDataValueSavable>> moneyData;
} // namespace

IntDataValueSavable& MoneyHandler::MoneyData() {
    if (!moneyData)
        moneyData = std::make_unique<IntDataValueSavable>(std::string(StoredKeys::MoneyDataKey));
    return *moneyData;
}

void MoneyHandler::AddMoney(int addedValue) {
    IntDataValueSavable& money = MoneyData();
    // A sum past the largest int would wrap the balance around to a negative one.
    if (addedValue < 0 || money.Value() > INT_MAX - addedValue)
        throw engine::ArgumentOutOfRangeError("ArgumentOutOfRange_BadAddedValue");
    money.SetValue(money.Value() + addedValue);
    OnValueAdded.Invoke(addedValue);
    OnValueChanged.Invoke(money.Value());
}

void MoneyHandler::SubtractMoney(int subtractValue) {
    IntDataValueSavable& money = MoneyData();
    if (subtractValue < 0 || subtractValue > money.Value())
        throw engine::ArgumentOutOfRangeError("ArgumentOutOfRange_BadSubtractedValue");
    money.SetValue(money.Value() - subtractValue);
    OnValueSubtracted.Invoke(subtractValue);
    OnValueChanged.Invoke(money.Value());
}

void MoneyHandler::SaveMoneyData() {
    MoneyData().Save();
}
