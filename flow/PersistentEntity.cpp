/*
 * Marks the entity at creation, ahead of the next scene load.
 */
#include "flow/PersistentEntity.h"

#include "engine/core/Entity.h"
#include "engine/core/TypeRegistry.h"

HG_COMPONENT(PersistentEntity) {}

void PersistentEntity::OnCreate() {
    entity().DontDestroyOnLoad();
}
