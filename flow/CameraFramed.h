// Marks what the main camera must keep in view: a box in the entity's own space and, when asked,
// the meshes drawn on and below the entity. CameraFraming collects every one in the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

class CameraFramed : public engine::Component {
public:
    engine::Vec3 center{0, 0, 0};
    engine::Vec3 size{0, 0, 0}; // a zero size frames the box's centre alone
    bool includeRenderers = false;

    // Adds the world corners of everything this marks.
    void AppendCorners(std::vector<engine::Vec3>& out) const;

    // Changes whenever a mark is switched on or off, so a framing knows when to look again.
    static unsigned version() { return version_; }

protected:
    void OnEnable() override { ++version_; }
    void OnDisable() override { ++version_; }

private:
    static inline unsigned version_ = 0;
};
