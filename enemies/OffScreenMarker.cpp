/*
 * Describes the marker's one authored field; the marker has no behaviour here.
 */
#include "enemies/OffScreenMarker.h"

#include "engine/core/TypeRegistry.h"

using My::Characters::Enemy::OffScreenMarker;

HG_COMPONENT(My::Characters::Enemy::OffScreenMarker) {
    t.Field("arrowColor", &OffScreenMarker::arrowColor);
}
