// The coin balance: loaded from the store on its first read, kept in memory, and written back
// only by SaveMoneyData(). Listeners: MoneyHandler::OnValueChanged.Add<&View::Refresh>(this).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Static.h"
#include "framework/IntDataValueSavable.h"

class MoneyHandler {
public:
    MoneyHandler() = delete;

    static inline engine::Static<engine::Event<int>> OnValueAdded; // the amount just added
    static inline engine::Static<engine::Event<int>>
        OnValueSubtracted;                                           // the amount just subtracted
    static inline engine::Static<engine::Event<int>> OnValueChanged; // the new balance

    // Stored under "DataValue MoneyDataKey".
    static IntDataValueSavable& MoneyData();

    // A negative amount, or one the balance cannot hold, throws engine::ArgumentOutOfRangeError
    // "ArgumentOutOfRange_BadAddedValue" and changes nothing.
    static void AddMoney(int addedValue);
    // A negative amount or one above the balance throws engine::ArgumentOutOfRangeError
    // "ArgumentOutOfRange_BadSubtractedValue" and changes nothing.
    static void SubtractMoney(int subtractValue);
    // Writes the balance to the store (no flush).
    static void SaveMoneyData();
};
