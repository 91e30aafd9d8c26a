// Model: a mesh put together from authored parts, each a built-in mesh or another model, placed,
// turned, scaled and coloured in the model's own space. Characters, props and scenery are
// shaped this way, from data alone ("mesh": "@GruntLook" on a MeshRenderer). The mesh is built
// on first use and shared by every renderer that shows the model, so a pool of a hundred
// enemies uploads one mesh.
//
// A part's colour is a vertex colour (see Mesh.h): left out, the part shows the renderer's
// material colour, so a hero's suit takes the gun's material while its helmet keeps its own.
// A nested model's own colours are kept; a colour on its part replaces only the parts of it that
// had none. `mirror` adds the part a second time, mirrored across x = 0 (arms, horns, legs).
//
// Bad parts (no mesh or two, an unknown mesh, a model that contains itself) throw LoadError
// naming the model and the part; the template that first shows the model reports it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Model;

struct ModelPart {
    std::string mesh; // a built-in mesh by name, or
    Ref<Model> model; // another model
    int segments = 0; // sides of a round built-in (0: its usual 24)
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0}; // Euler angles, degrees
    Vec3 scale{1, 1, 1};
    Color color = Color::Clear();
    bool mirror = false;
};

class Model : public Asset {
public:
    std::vector<ModelPart> parts;

    // The built mesh (built now if it is not yet). Throws LoadError on a bad part.
    const std::shared_ptr<Mesh>& mesh();

    void OnLoaded() override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool building_ = false;
};

} // namespace engine
