// Material: how a surface looks (a tint and an optional texture). Shared materials are assets
// ("@Name" in JSON, authored in assets/materials/); a renderer's own instance is a copy made
// the first time its `material()` is asked for.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

#include <memory>
#include <string>

namespace engine {

class Material : public Asset {
public:
    Color color = Color::White();
    // Texture file name (empty: untextured).
    std::string texture;
    // How strongly the scene's rim light outlines it against what is behind (0: not at all);
    // the rim's colour and width come from the scene's environment.
    float rim = 0;

    // A separate material with the same values, named after this one plus " (Instance)".
    std::unique_ptr<Material> Instantiate() const;
    // True for copies made by Instantiate.
    bool isInstance() const { return isInstance_; }

private:
    bool isInstance_ = false;
};

} // namespace engine
