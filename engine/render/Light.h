// Light: a directional light shining along its entity's forward axis, with the scene's ambient
// light. The renderer lights the scene with the first enabled light.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1;
    bool shadows = true;
    // The light everything gets from all sides.
    Color ambient{0.2f, 0.2f, 0.2f, 1};

    Vec3 direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
