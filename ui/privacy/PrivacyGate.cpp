#include "ui/privacy/PrivacyGate.h"

#include "engine/core/Entity.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "ui/privacy/PrivacyPanel.h"

HG_COMPONENT(UI::PrivacyGate) {
    t.Field("loader", &UI::PrivacyGate::loader);
    t.Method("Open", &UI::PrivacyGate::Open);
}

namespace UI {

engine::Static<bool> PrivacyGate::askOnLaunch{false};

PrivacyPanel* PrivacyGate::Panel() const {
    return entity().GetComponentInChildren<PrivacyPanel>(true);
}

// Made before the loader (it comes first in the boot scene), so the loader can be held back
// before its first frame opens the game scene.
void PrivacyGate::OnCreate() {
    if (loader && askOnLaunch && !PrivacyPanel::Accepted() && Panel()) loader->SetActive(false);
}

void PrivacyGate::OnBeforeFirstFrame() {
    PrivacyPanel* panel = Panel();
    if (!panel) return;
    if (loader && !loader->activeSelf()) {
        panel->OnAccepted.Add<&PrivacyGate::Release>(this);
        panel->Show();
    } else {
        panel->Hide();
    }
}

void PrivacyGate::OnDestroy() {
    if (PrivacyPanel* panel = Panel()) panel->OnAccepted.Remove<&PrivacyGate::Release>(this);
}

void PrivacyGate::Release() {
    if (engine::Entity* l = loader.Get(); l && !l->activeSelf()) l->SetActive(true);
}

void PrivacyGate::Open() {
    if (PrivacyPanel* panel = Panel()) panel->Show();
}

} // namespace UI
