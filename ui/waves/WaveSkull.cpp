/*
 * Copies the authored reference into a static at creation, so the component created last decides
 * what readers get.
 */
#include "ui/waves/WaveSkull.h"

#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"

using My::UI::WaveSkull;

HG_COMPONENT(My::UI::WaveSkull) {
    t.Field("waveSkull", &WaveSkull::waveSkull);
}

namespace My::UI {

engine::Static<engine::Ref<engine::Entity>> WaveSkull::instance;

void WaveSkull::OnCreate() {
    instance = waveSkull;
}

} // namespace My::UI
