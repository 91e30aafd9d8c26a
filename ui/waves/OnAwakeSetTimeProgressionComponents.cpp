/*
 * Passes two scene references to an asset's Init once, at creation, and does nothing afterwards.
 */
#include "ui/waves/OnAwakeSetTimeProgressionComponents.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Slider.h"

using My::UI::Setters::OnAwakeSetTimeProgressionComponents;

HG_COMPONENT(My::UI::Setters::OnAwakeSetTimeProgressionComponents) {
    t.Field("timeProgression", &OnAwakeSetTimeProgressionComponents::timeProgression);
    t.Field("holder", &OnAwakeSetTimeProgressionComponents::holder);
    t.Field("slider", &OnAwakeSetTimeProgressionComponents::slider);
}

namespace My::UI::Setters {

void OnAwakeSetTimeProgressionComponents::OnCreate() {
    // `timeProgression` must be assigned, as it is dereferenced here; the other two are handed
    // over as plain pointers.
    timeProgression->Init(holder.Get(), slider.Get());
}

} // namespace My::UI::Setters
