/*
 * The static _instance decides at creation which copy survives: the first claims it and is kept,
 * and a later one destroys its entity.
 */
#include "flow/PersistentSingleEntity.h"

#include "engine/core/Entity.h"
#include "engine/core/Static.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

HG_COMPONENT(Brackenfold::Scripts::PersistentSingleEntity) {}

namespace Brackenfold::Scripts {

engine::Static<engine::Ref<PersistentSingleEntity>> PersistentSingleEntity::_instance;

void PersistentSingleEntity::OnCreate() {
    if (_instance && _instance != this) {
        world().Destroy(entity());
        // Leaving here keeps the duplicate from taking over _instance.
        return;
    }
    _instance = this;
    entity().DontDestroyOnLoad();
}

} // namespace Brackenfold::Scripts
