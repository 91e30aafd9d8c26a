// The coin counter: shows the balance and punches its icon whenever the balance changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace UI {

class MoneyView : public engine::Component {
    HG_REFLECTED(MoneyView);

public:
    void RefreshMoneyView(int value);
    int shownMoney() const { return _currentMoneyView; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();

    engine::Ref<engine::Text> viewMoneyText;
    engine::Ref<engine::Entity> coinIcon;
    int _currentMoneyView = 0;
    engine::Sequence _addCoinSequence;
};

} // namespace UI
