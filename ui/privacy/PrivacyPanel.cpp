/*
 * Shows and hides the panel through its canvas group and keeps the player's consent in the
 * preferences. Accept ties the two together: it stores the answer, hides the panel and then tells
 * the OnAccepted listeners.
 */
#include "ui/privacy/PrivacyPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/sdk/Links.h"
#include "engine/ui/CanvasGroup.h"

HG_COMPONENT(UI::PrivacyPanel) {
    using UI::PrivacyPanel;
    t.Field("canvasGroup", &PrivacyPanel::canvasGroup);
    t.Field("policyUrl", &PrivacyPanel::policyUrl);
    t.Field("termsUrl", &PrivacyPanel::termsUrl);
    t.Method("Show", &PrivacyPanel::Show);
    t.Method("Hide", &PrivacyPanel::Hide);
    t.Method("Accept", &PrivacyPanel::Accept);
    t.Method("OpenPolicy", &PrivacyPanel::OpenPolicy);
    t.Method("OpenTerms", &PrivacyPanel::OpenTerms);
}

namespace UI {

bool PrivacyPanel::Accepted() {
    // A key that was never stored reads as 0, so a new player counts as not having accepted.
    return engine::Prefs::Current().GetInt(kAcceptedKey, 0) == 1;
}

void PrivacyPanel::Show() {
    canvasGroup->SetAlpha(1);
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
}

void PrivacyPanel::Hide() {
    canvasGroup->SetAlpha(0);
    // Alpha 0 only makes the panel invisible; these two flags stop it from taking input while
    // hidden.
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
}

bool PrivacyPanel::shown() const {
    return canvasGroup && canvasGroup->alpha() > 0;
}

void PrivacyPanel::Accept() {
    engine::Prefs& prefs = engine::Prefs::Current();
    prefs.SetInt(kAcceptedKey, 1);
    // Saved before the listeners run, so the answer is already stored when they react.
    prefs.Save();
    Hide();
    OnAccepted.Invoke();
}

void PrivacyPanel::OpenPolicy() {
    engine::sdk::Links::Of(world()).Open(policyUrl);
}

void PrivacyPanel::OpenTerms() {
    engine::sdk::Links::Of(world()).Open(termsUrl);
}

} // namespace UI
