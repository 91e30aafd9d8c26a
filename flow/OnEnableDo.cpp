/*
 * Code listeners survive repeated enables because clearing waits for OnDestroy.
 */
#include "flow/OnEnableDo.h"

#include "engine/core/TypeRegistry.h"

HG_COMPONENT(OnEnableDo) {
    t.Field("Do", &OnEnableDo::Do);
}

void OnEnableDo::OnEnable() {
    Do.Invoke();
}

void OnEnableDo::OnDestroy() {
    Do.listeners.Clear();
}
