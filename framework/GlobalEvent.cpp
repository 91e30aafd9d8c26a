#include "framework/GlobalEvent.h"

namespace My::Scriptables::Event {

void GlobalEvent::Invoke() {
    anEvent.Invoke();
}

} // namespace My::Scriptables::Event

using My::Scriptables::Event::GlobalEvent;

HG_ASSET(My::Scriptables::Event::GlobalEvent) {
    t.Field("anEvent", &GlobalEvent::anEvent);
    // So authored events (buttons, other channels) can raise a channel.
    t.Method("Invoke", &GlobalEvent::Invoke);
}
