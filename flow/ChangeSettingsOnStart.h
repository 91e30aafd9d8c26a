// Applies one theme's light and camera placement every time it is enabled. The camera is the
// first enabled one on this entity or on an active entity below it; a themed entity inside a
// level has none of its own, so it falls back to the scene's main camera. Every matching entry
// is applied in order, so the last entry of a theme wins; a theme without entries moves nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "flow/LevelName.h"

class ChangeSettingsOnStart : public engine::Component {
public:
    LevelName levelName = LevelName::School;
    // The camera's entity, found when enabled.
    engine::Ref<engine::Entity> cam;

protected:
    void OnEnable() override;
};
