/*
 * Invokes first and clears second; the reverse order would silence the code listeners.
 */
#include "flow/OnDisableDo.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(OnDisableDo) {
    t.Field("Do", &OnDisableDo::Do);
}

void OnDisableDo::OnDisable() {
    Do.Invoke();
    Do.listeners.Clear();
}
