// The coin balance.
#include "framework/MoneyHandler.h"
#include "engine/core/Errors.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/HeadlessWorld.h"

#include <climits>
#include <gmock/gmock.h>

using engine::ArgumentOutOfRangeError;
using engine::Prefs;
using prefs_test::TempFolder;
using testing::ElementsAre;
using testing_support::HeadlessTest;
using testing_support::HeadlessWorld;

namespace {

// The single space is part of the key. The first test plants other numbers under the spellings
// with no space and with two, so a lookup that altered the spacing would read 1 or 2 instead of
// 100.
constexpr std::string_view kMoneyKey = "DataValue MoneyDataKey";

// Records the money events in the order they arrive.
struct MoneyEvents {
    // All four handlers append to this one list, which is what lets a test compare the order of
    // calls across separate events.
    std::vector<std::string> seen;
    void Added(int v) { seen.push_back("added " + std::to_string(v)); }
    void Subtracted(int v) { seen.push_back("subtracted " + std::to_string(v)); }
    void Changed(int v) { seen.push_back("changed " + std::to_string(v)); }
    void Own(int v) { seen.push_back("value " + std::to_string(v)); }
    // The events keep a pointer to this object, so it must stay at the same address until the
    // destructor runs. Tests store the starting balance before they create the recorder.
    MoneyEvents() {
        MoneyHandler::OnValueAdded.Add<&MoneyEvents::Added>(this);
        MoneyHandler::OnValueSubtracted.Add<&MoneyEvents::Subtracted>(this);
        MoneyHandler::OnValueChanged.Add<&MoneyEvents::Changed>(this);
        MoneyHandler::MoneyData().OnChangeValue.Add<&MoneyEvents::Own>(this);
    }
    // The events are reached through MoneyHandler and outlast this object, so each handler has to
    // be removed with the same method and pointer it was added with. The subtraction test creates
    // one recorder per pass and would otherwise call into destroyed ones.
    ~MoneyEvents() {
        MoneyHandler::OnValueAdded.Remove<&MoneyEvents::Added>(this);
        MoneyHandler::OnValueSubtracted.Remove<&MoneyEvents::Subtracted>(this);
        MoneyHandler::OnValueChanged.Remove<&MoneyEvents::Changed>(this);
        MoneyHandler::MoneyData().OnChangeValue.Remove<&MoneyEvents::Own>(this);
    }
};

class MoneyHandlerTest : public HeadlessTest {
protected:
    // Each test gets its own fixture, and so its own empty store. The base class is built first,
    // so world() can be used in this initializer.
    Prefs& prefs = Prefs::Install(world(), Prefs::InMemory());
};

// Runs the call and turns its outcome into text to compare. Only ArgumentOutOfRangeError is
// caught, so another kind of exception still fails the test. The text for a call that went through
// differs from all messages in the table, so an accepted amount cannot pass as a refused one.
template <class F>
std::string FailureOf(F&& f) {
    try {
        f();
    } catch (const ArgumentOutOfRangeError& e) {
        return e.what();
    }
    return "(no failure)";
}

TEST_F(MoneyHandlerTest, BalanceIsStoredUnderDataValueMoneyDataKey) {
    prefs.SetInt(kMoneyKey, 100);
    prefs.SetInt("DataValueMoneyDataKey", 1);
    prefs.SetInt("DataValue  MoneyDataKey", 2);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 100);
    EXPECT_EQ(MoneyHandler::MoneyData().StoredKey(), kMoneyKey);
}

TEST_F(MoneyHandlerTest, AddingZeroRaisesBothEventsWithTheUnchangedBalance) {
    prefs.SetInt(kMoneyKey, 40);
    MoneyEvents events;
    MoneyHandler::AddMoney(0);
    // A zero amount takes the full path: the value is set to 40 + 0 = 40 and its own event fires
    // although the number stays the same.
    EXPECT_THAT(events.seen, ElementsAre("value 40", "added 0", "changed 40"));
}

TEST_F(MoneyHandlerTest, AddingRaisesTheValuesOwnEventThenAddedThenChanged) {
    prefs.SetInt(kMoneyKey, 100);
    MoneyEvents events;
    MoneyHandler::AddMoney(25);
    EXPECT_THAT(events.seen, ElementsAre("value 125", "added 25", "changed 125"));
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 125);
    EXPECT_EQ(prefs.GetInt(kMoneyKey), 100); // in memory until saved
    // AddMoney() changed only the value in memory, 125 against a stored 100. This call is what
    // writes 125 to the store.
    MoneyHandler::SaveMoneyData();
    EXPECT_EQ(prefs.GetInt(kMoneyKey), 125);
}

// Refused amounts change nothing and raise nothing.
struct RefusedAmount {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    int balance;
    // A plain function pointer, so the lambdas in the table cannot capture and must spell out
    // their amounts.
    void (*call)();
    const char* message;
};

class MoneyRefused : public MoneyHandlerTest, public testing::WithParamInterface<RefusedAmount> {};

// The recorder is attached before the call, so an event raised ahead of the range check would show
// up in the list.
TEST_P(MoneyRefused, FailsWithItsMessageAndChangesNothing) {
    prefs.SetInt(kMoneyKey, GetParam().balance);
    MoneyEvents events;
    EXPECT_EQ(FailureOf(GetParam().call), GetParam().message);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), GetParam().balance);
}

// The cases sit just outside the accepted range, which keeps the balance between 0 and INT_MAX.
// With INT_MAX - 5 stored, adding 6 would go one past the largest int, and taking 11 from 10 would
// give -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyRefused,
    testing::Values(RefusedAmount{"AddNegative", 10, [] { MoneyHandler::AddMoney(-1); },
                                  "ArgumentOutOfRange_BadAddedValue"},
                    RefusedAmount{"AddMostNegative", 10, [] { MoneyHandler::AddMoney(INT_MIN); },
                                  "ArgumentOutOfRange_BadAddedValue"},
                    RefusedAmount{"AddPastTheLargestBalance", INT_MAX - 5,
                                  [] { MoneyHandler::AddMoney(6); },
                                  "ArgumentOutOfRange_BadAddedValue"},
                    RefusedAmount{"SubtractNegative", 10, [] { MoneyHandler::SubtractMoney(-1); },
                                  "ArgumentOutOfRange_BadSubtractedValue"},
                    RefusedAmount{"SubtractAboveBalance", 10,
                                  [] { MoneyHandler::SubtractMoney(11); },
                                  "ArgumentOutOfRange_BadSubtractedValue"},
                    RefusedAmount{"SubtractFromEmpty", 0, [] { MoneyHandler::SubtractMoney(1); },
                                  "ArgumentOutOfRange_BadSubtractedValue"}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepted partner of the refused case that adds 6: from INT_MAX - 5, adding 5 lands exactly
// on INT_MAX.
TEST_F(MoneyHandlerTest, AddUpToTheLargestBalanceIsAccepted) {
    prefs.SetInt(kMoneyKey, INT_MAX - 5);
    MoneyHandler::AddMoney(5);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), INT_MAX);
}

struct Subtraction {
    int balance, amount, after;
};

TEST_F(MoneyHandlerTest, SubtractingRaisesSubtractedThenChanged) {
    for (Subtraction s :
         {Subtraction{100, 30, 70}, Subtraction{100, 100, 0}, Subtraction{100, 0, 100}}) {
        (void)MoneyHandler::MoneyData().Value(); // loaded, so the write below is not replaced
        // Set before the recorder exists, so that an event from this preparation does not end up
        // in the list compared below.
        MoneyHandler::MoneyData().SetValue(s.balance);
        MoneyEvents events;
        MoneyHandler::SubtractMoney(s.amount);
        EXPECT_THAT(events.seen, ElementsAre("value " + std::to_string(s.after),
                                             "subtracted " + std::to_string(s.amount),
                                             "changed " + std::to_string(s.after)))
            << s.balance << " - " << s.amount;
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), s.after);
    }
}

// A run that adds coins and quits without the player continuing leaves the stored balance.
TEST(MoneyHandlerRuns, UnsavedBalanceIsLostAtQuitAndSavedOneKept) {
    // Declared outside the blocks so that the folder outlives each run and carries the stored
    // balance from one to the next.
    TempFolder folder;
    { Prefs::OpenFolder(folder.path())->SetInt(kMoneyKey, 100); }
    {
        // The world ends with this block, which plays the part of quitting the game.
        HeadlessWorld run;
        Prefs::Install(run.world(), Prefs::OpenFolder(folder.path()));
        MoneyHandler::AddMoney(25);
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), 125);
    }
    // A newly opened Prefs shows what reached the folder: still 100, because the first run held
    // 125 in memory but did not call SaveMoneyData().
    EXPECT_EQ(Prefs::OpenFolder(folder.path())->GetInt(kMoneyKey), 100);
    {
        HeadlessWorld run;
        Prefs::Install(run.world(), Prefs::OpenFolder(folder.path()));
        EXPECT_EQ(MoneyHandler::MoneyData().Value(), 100); // read again by the new run
        MoneyHandler::AddMoney(25);
        MoneyHandler::SaveMoneyData();
    }
    EXPECT_EQ(Prefs::OpenFolder(folder.path())->GetInt(kMoneyKey), 125);
}

// Continuing after a win saves the balance even when nothing has read it in this run; that save
// must not put 0 over the stored coins.
TEST_F(MoneyHandlerTest, SavingAnUnreadBalanceKeepsTheStoredCoins) {
    prefs.SetInt(kMoneyKey, 100);
    MoneyHandler::SaveMoneyData();
    EXPECT_EQ(prefs.GetInt(kMoneyKey), 100);
}

TEST(MoneyHandlerRuns, NewWorldStartsWithAFreshBalanceAndNoListeners) {
    int heard = 0;
    {
        HeadlessWorld run;
        Prefs::Install(run.world(), Prefs::InMemory());
        MoneyHandler::OnValueChanged.Add([&](int) { ++heard; });
        MoneyHandler::AddMoney(50);
        // An assertion that stops the test, because the last check proves something only if the
        // listener worked in the first world.
        ASSERT_EQ(heard, 1);
    }
    HeadlessWorld next;
    Prefs::Install(next.world(), Prefs::InMemory()).SetInt(kMoneyKey, 7);
    EXPECT_EQ(MoneyHandler::MoneyData().Value(), 7);
    // Raises the balance event in the second world. The lambda was not removed by hand, so a count
    // that stays at 1 shows it went away with the first world.
    MoneyHandler::AddMoney(1);
    EXPECT_EQ(heard, 1);
}

} // namespace
