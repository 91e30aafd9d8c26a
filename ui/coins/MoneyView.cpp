/*
 * Mirrors the balance in a text: the value is read once at creation, then handed in by
 * MoneyHandler's change event while the component is enabled.
 */
#include "ui/coins/MoneyView.h"

#include "framework/MoneyHandler.h"
#include "ui/coins/CounterPunch.h"

#include <string>

HG_COMPONENT(UI::MoneyView) {
    using UI::MoneyView;
    t.Field("viewMoneyText", &MoneyView::viewMoneyText);
    t.Field("coinIcon", &MoneyView::coinIcon);
}

namespace UI {

void MoneyView::OnCreate() {
    _currentMoneyView = MoneyHandler::MoneyData().Value();
    Show();
}

void MoneyView::OnEnable() {
    MoneyHandler::OnValueChanged.Add<&MoneyView::RefreshMoneyView>(this);
}

void MoneyView::OnDisable() {
    MoneyHandler::OnValueChanged.Remove<&MoneyView::RefreshMoneyView>(this);
}

void MoneyView::RefreshMoneyView(int value) {
    _currentMoneyView = value;
    // A change that arrives during a punch restarts it, since every punch of this view goes
    // through the same handle.
    CounterPunch::Play(coinIcon->transform(), _addCoinSequence);
    Show();
}

void MoneyView::Show() {
    viewMoneyText->SetText(std::to_string(_currentMoneyView));
}

} // namespace UI
