#include "ui/waves/WaveSkull.h"

#include "engine/core/StaticReset.h"
#include "engine/core/TypeRegistry.h"

using My::UI::WaveSkull;

HG_COMPONENT(My::UI::WaveSkull) {
    t.Field("waveSkull", &WaveSkull::waveSkull);
}

namespace My::UI {

engine::Ref<engine::Entity> WaveSkull::instance;
HG_STATIC_RESET([] { WaveSkull::instance.Reset(); });

void WaveSkull::OnCreate() {
    instance = waveSkull;
}

} // namespace My::UI
