// The privacy policy and terms of use: a panel with short texts, a link to each full text (opened
// in the system browser; the addresses are authored settings) and an Accept control. Accepting is
// stored under a key of its own, and the panel then hides.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class CanvasGroup;
}

namespace UI {

class PrivacyPanel : public engine::Component {
public:
    static constexpr const char* kAcceptedKey = "PrivacyTermsAccepted";

    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::string policyUrl;
    std::string termsUrl;
    // Raised after each Accept.
    engine::Event<> OnAccepted;

    static bool Accepted();
    void Show();
    void Hide();
    void Accept();
    void OpenPolicy();
    void OpenTerms();
    bool shown() const;
};

} // namespace UI
