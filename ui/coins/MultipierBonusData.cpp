/*
 * Ties a dial range to its owning panel and passes edits of its bounds on to that panel, which
 * holds the neighbouring ranges. Init has to run before Recalculate, which goes through the stored
 * reference.
 */
#include "ui/coins/MultipierBonusData.h"

#include "engine/core/TypeRegistry.h"
#include "ui/coins/MultiplierBonusPanel.h"

HG_RECORD(UI::MultipierBonusData) {
    using UI::MultipierBonusData;
    t.Field("multiplyScoreValue", &MultipierBonusData::multiplyScoreValue);
    t.Field("minMaxOffset", &MultipierBonusData::minMaxOffset);
    t.Field("globalRange", &MultipierBonusData::globalRange);
}

namespace UI {

void MultipierBonusData::Init(MultiplierBonusPanel& panel) {
    multiplierBonusPanel = engine::Ref<MultiplierBonusPanel>(panel);
    globalRange = panel.MoveRangePointer();
}

void MultipierBonusData::Recalculate() {
    multiplierBonusPanel->RecalculateRanges(*this);
}

} // namespace UI
