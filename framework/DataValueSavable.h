// A value kept in the stored preferences under "DataValue " + its key. It is read from the store
// lazily, on its first read; writes stay in memory (raising OnChangeValue) until Save().
#pragma once

#include "engine/core/Event.h"
#include "framework/StoredKeys.h"

#include <string>
#include <utility>

template <class T>
class DataValueSavable {
public:
    virtual ~DataValueSavable() = default;
    DataValueSavable(const DataValueSavable&) = delete;
    DataValueSavable& operator=(const DataValueSavable&) = delete;

    // Raised by every write of the value, with the new value.
    engine::Event<T> OnChangeValue;

    // Loads the stored value on the first read.
    const T& Value() {
        if (!_isLoaded) Load();
        return _value;
    }
    // Neither loads nor stores: a value written before its first read is replaced by the stored
    // value at that read.
    void SetValue(T value) {
        _value = std::move(value);
        _written = true;
        OnChangeValue.Invoke(_value);
    }

    // Writes the value to its stored key (no flush).
    virtual void Save() {}

    const std::string& SaveKey() const { return saveKey_; }
    // "DataValue " + SaveKey.
    const std::string& StoredKey() const { return storedKey_; }
    bool isLoaded() const { return _isLoaded; }

protected:
    explicit DataValueSavable(std::string saveKey)
        : saveKey_(std::move(saveKey)), storedKey_(StoredKeys::DataValue(saveKey_)) {}

    // The base marks the value loaded; each form then reads its stored value.
    virtual void Load() { _isLoaded = true; }

    // A value never read nor written holds nothing of its own: saving it would overwrite the
    // stored value with the type's default, so the forms leave the store alone then.
    bool HasValueToSave() const { return _isLoaded || _written; }

    T _value{};
    bool _isLoaded = false;

private:
    bool _written = false;
    std::string saveKey_;
    std::string storedKey_;
};
