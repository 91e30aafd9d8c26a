// The privacy policy and terms of use: asked for at a player's first launch before the game scene
// opens, never again once accepted, reopened on request; links go to the authored web addresses
// only.
#include "tests/flow/GameFixture.h"

#include "engine/sdk/Links.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/LevelManager.h"
#include "ui/privacy/PrivacyGate.h"
#include "ui/privacy/PrivacyPanel.h"

#include <gmock/gmock.h>

using namespace flow_test;

namespace {

class Privacy : public GameTest {
protected:
    UI::PrivacyPanel* Panel() { return world().FindObjectOfType<UI::PrivacyPanel>(true); }
    // Walks the active scene and skips entities that are destroyed or inactive in the hierarchy,
    // so a button under a switched-off parent gives nullptr. Callers dereference the result, so
    // the button must be active by then.
    engine::RectTransform* FindButton(const char* name) {
        for (const auto& e : world().activeScene().entities())
            if (e && !e->destroyed() && e->activeInHierarchy() && e->name() == name)
                return e->GetComponent<engine::RectTransform>();
        return nullptr;
    }
    bool InGame() { return world().FindObjectOfType<LevelManager>() != nullptr; }
    void BootAsking() {
        world().assets().LoadFolder(HEROGATE_ASSETS_DIR);
        // Set before scene 0 loads, so the flag already holds when the launch begins. The three
        // steps then let the launch either stop at the panel or go on into the game.
        UI::PrivacyGate::askOnLaunch = true;
        world().LoadSceneNow(0);
        Step(3);
    }
};

TEST_F(Privacy, TheFirstLaunchWaitsForAcceptAndStoresIt) {
    BootAsking();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->shown());
    EXPECT_FALSE(InGame()) << "the game scene waits for the terms";
    // Two idle seconds rule out a mere delay: only the tap on the button below moves the launch
    // on.
    StepSeconds(2);
    EXPECT_FALSE(InGame());

    Tap(*FindButton("Accept Button"));
    Step(3);
    EXPECT_TRUE(InGame());
    EXPECT_EQ(prefs().GetInt(UI::PrivacyPanel::kAcceptedKey, 0), 1);
}

TEST_F(Privacy, OnceAcceptedTheGameGoesStraightOn) {
    // The same value that the accept test reads back, stored before booting so that the launch
    // finds it.
    prefs().SetInt(UI::PrivacyPanel::kAcceptedKey, 1);
    BootAsking();
    EXPECT_TRUE(InGame());
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->shown()) << "the game scene's own panel waits to be opened";
    world().FindObjectOfType<UI::PrivacyGate>()->Open();
    EXPECT_TRUE(Panel()->shown());
}

TEST_F(Privacy, RunsWithoutAWindowNeverAsk) {
    BootGame();
    EXPECT_TRUE(InGame());
    EXPECT_FALSE(Panel()->shown());
}

TEST_F(Privacy, LinksOpenTheAuthoredWebAddressesOnly) {
    BootGame();
    UI::PrivacyPanel& panel = *Panel();
    panel.OpenPolicy();
    panel.OpenTerms();
    auto& links = engine::sdk::Links::Of(world());
    EXPECT_THAT(links.opened(), testing::ElementsAre(panel.policyUrl, panel.termsUrl));
    EXPECT_THAT(links.opened(), testing::Each(testing::StartsWith("https://")));
    // A local file, a script, a host with a space in it and an empty string must each be refused.
    // The count after the loop stays at the two authored links, so a refused address is not
    // recorded as opened either.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", ""})
        EXPECT_FALSE(links.Open(bad)) << bad;
    EXPECT_EQ(links.opened().size(), 2u);
}

} // namespace
