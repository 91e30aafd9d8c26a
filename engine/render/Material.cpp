/*
 * Registers the authored fields of a material and copies them one by one for an instance, so a
 * field added to the class needs a line in both places.
 */
#include "engine/render/Material.h"

#include "engine/core/TypeRegistry.h"

HG_ASSET(engine::Material) {
    t.Field("color", &engine::Material::color);
    t.Field("texture", &engine::Material::texture);
    t.Field("rim", &engine::Material::rim);
}

namespace engine {

std::unique_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_unique<Material>();
    copy->SetName(name() + " (Instance)");
    copy->color = color;
    copy->texture = texture;
    copy->rim = rim;
    copy->isInstance_ = true;
    return copy;
}

} // namespace engine
