// The saved-value forms: lazy load, in-memory writes, explicit save.
#include "engine/prefs/Prefs.h"
#include "framework/FloatDataValueSavable.h"
#include "framework/IntDataValueSavable.h"
#include "framework/StringDataValueSavable.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>

using engine::Prefs;
using testing::ElementsAre;
using testing_support::HeadlessTest;

namespace {

// Gives each saved form its value type, three sample values and direct access to the store, so the
// typed tests below can be written once for all the forms. A new form needs its own
// specialisation, as the general template is only declared.
template <class Form>
struct Traits;
template <>
struct Traits<IntDataValueSavable> {
    using V = int;
    static V Stored() { return 42; }
    static V Written() { return -7; }
    static V Default() { return 0; }
    static void Put(Prefs& p, std::string_view k, V v) { p.SetInt(k, v); }
    // The fallback equals none of the sample values, so a missing key cannot be mistaken for a
    // stored, written or default value.
    static V Get(Prefs& p, std::string_view k) { return p.GetInt(k, 12345); }
};
template <>
struct Traits<FloatDataValueSavable> {
    using V = float;
    static V Stored() { return 2.5f; }
    static V Written() { return -0.125f; }
    static V Default() { return 0.0f; }
    static void Put(Prefs& p, std::string_view k, V v) { p.SetFloat(k, v); }
    static V Get(Prefs& p, std::string_view k) { return p.GetFloat(k, 12345.0f); }
};
template <>
struct Traits<StringDataValueSavable> {
    using V = std::string;
    static V Stored() { return "stored"; }
    static V Written() { return "written"; }
    static V Default() { return ""; }
    static void Put(Prefs& p, std::string_view k, V v) { p.SetString(k, v); }
    static V Get(Prefs& p, std::string_view k) { return p.GetString(k, "absent"); }
};

template <class Form>
class DataValueSavableTest : public HeadlessTest {
protected:
    using T = Traits<Form>;
    // Declared before the value so that the store is installed when the value is constructed,
    // members being initialised in the order of declaration.
    Prefs& prefs = Prefs::Install(world(), Prefs::InMemory());
    Form value{"Gems"};
    std::vector<typename T::V> changes;
    void SetUp() override {
        // Records each announced value in order, which lets a test check both how often the event
        // was raised and with what.
        value.OnChangeValue.Add([this](typename T::V v) { changes.push_back(v); });
    }
};

using Forms = testing::Types<IntDataValueSavable, FloatDataValueSavable, StringDataValueSavable>;
TYPED_TEST_SUITE(DataValueSavableTest, Forms);

TYPED_TEST(DataValueSavableTest, StoredKeyHasTheDataValuePrefixWithOneBlank) {
    EXPECT_EQ(this->value.SaveKey(), "Gems");
    EXPECT_EQ(this->value.StoredKey(), "DataValue Gems");
}

TYPED_TEST(DataValueSavableTest, FirstReadLoadsTheStoredValueOrTheDefault) {
    using T = typename TestFixture::T;
    EXPECT_FALSE(this->value.isLoaded());
    EXPECT_EQ(this->value.Value(), T::Default());
    EXPECT_TRUE(this->value.isLoaded());

    // A second object with its own key is needed, because the first one has already loaded and
    // would not look at the store again.
    TypeParam stored{"Stored"};
    T::Put(this->prefs, "DataValue Stored", T::Stored());
    EXPECT_EQ(stored.Value(), T::Stored());
    T::Put(this->prefs, "DataValue Stored", T::Written()); // later store changes are not re-read
    EXPECT_EQ(stored.Value(), T::Stored());
}

// A write does not count as a load. With integers, writing -7 raises the event with -7, but the
// first read then fetches 42 from the store and the written value is lost.
TYPED_TEST(DataValueSavableTest, WriteBeforeTheFirstReadIsReplacedByTheStoredValue) {
    using T = typename TestFixture::T;
    T::Put(this->prefs, "DataValue Gems", T::Stored());
    this->value.SetValue(T::Written());
    EXPECT_THAT(this->changes, ElementsAre(T::Written()));
    EXPECT_EQ(this->value.Value(), T::Stored());
}

TYPED_TEST(DataValueSavableTest, WritesRaiseTheEventAndStayInMemoryUntilSave) {
    using T = typename TestFixture::T;
    // This read loads the value first; without it the later read would go to the store instead of
    // returning what was written.
    EXPECT_EQ(this->value.Value(), T::Default());
    this->value.SetValue(T::Written());
    this->value.SetValue(T::Stored());
    EXPECT_THAT(this->changes, ElementsAre(T::Written(), T::Stored()));
    EXPECT_EQ(this->value.Value(), T::Stored());
    EXPECT_FALSE(this->prefs.HasKey("DataValue Gems"));
    this->value.Save();
    EXPECT_EQ(T::Get(this->prefs, "DataValue Gems"), T::Stored());
    // Saving leaves one entry pending in the store, so writing it out for good is a separate step.
    EXPECT_EQ(this->prefs.pendingCount(), 1u); // saved into the store, not flushed
}

// Saving a value nobody has read or written would put the type's default over the stored value.
TYPED_TEST(DataValueSavableTest, SaveOfAnUntouchedValueKeepsTheStoredOne) {
    using T = typename TestFixture::T;
    T::Put(this->prefs, "DataValue Gems", T::Stored());
    this->value.Save();
    EXPECT_EQ(T::Get(this->prefs, "DataValue Gems"), T::Stored());
    // With no stored value either, saving must not create the key, as its presence would make a
    // default look like a saved value.
    TypeParam absent{"Absent"};
    absent.Save();
    EXPECT_FALSE(this->prefs.HasKey("DataValue Absent"));
}

// A value written but never read is saved as written.
TYPED_TEST(DataValueSavableTest, SaveOfAWrittenUnreadValueStoresIt) {
    using T = typename TestFixture::T;
    this->value.SetValue(T::Written());
    this->value.Save();
    EXPECT_EQ(T::Get(this->prefs, "DataValue Gems"), T::Written());
}

} // namespace
