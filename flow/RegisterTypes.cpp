/*
 * Passes the flow types to the engine's type registry through one function, one call per type.
 * Components and the plain records they hold are registered alike, and a type's header must be
 * included above for its call to compile.
 */
#include "flow/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "flow/Bobbing.h"
#include "flow/CameraFramed.h"
#include "flow/CameraFraming.h"
#include "flow/ChangeSettingsOnStart.h"
#include "flow/CostomLevelManager.h"
#include "flow/FireWorks.h"
#include "flow/Level.h"
#include "flow/LevelContainer.h"
#include "flow/LevelManager.h"
#include "flow/LevelName.h"
#include "flow/Loader.h"
#include "flow/MainCamera.h"
#include "flow/MainController.h"
#include "flow/OnDisableDo.h"
#include "flow/OnEnableDo.h"
#include "flow/PersistentEntity.h"
#include "flow/PersistentSingleEntity.h"
#include "flow/SceneUI.h"
#include "flow/WorldLight.h"

namespace flow {

void RegisterTypes() {
    engine::RegisterType<Bobbing>();
    engine::RegisterType<CameraFramed>();
    engine::RegisterType<CameraFraming>();
    engine::RegisterType<ChangeSettingsOnStart>();
    engine::RegisterType<CostomLevelManager>();
    engine::RegisterType<FireWorks>();
    engine::RegisterType<Level>();
    engine::RegisterType<LevelContainer>();
    engine::RegisterType<LevelManager>();
    engine::RegisterType<LevelName>();
    engine::RegisterType<Loader>();
    engine::RegisterType<MainCamera>();
    engine::RegisterType<MainController>();
    engine::RegisterType<OnDisableDo>();
    engine::RegisterType<OnEnableDo>();
    engine::RegisterType<PersistentEntity>();
    // Needs its qualified name because it lives in Brackenfold::Scripts while this function sits
    // in namespace flow.
    engine::RegisterType<Brackenfold::Scripts::PersistentSingleEntity>();
    engine::RegisterType<SceneUI>();
    // LightSettings and CameraSettings are records rather than components; both come from
    // WorldLight.h, and WorldLight's two reflected lists hold them.
    engine::RegisterType<LightSettings>();
    engine::RegisterType<CameraSettings>();
    engine::RegisterType<WorldLight>();
}

} // namespace flow
