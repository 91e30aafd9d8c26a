/*
 * Registers the render types with the type registry in one call, so they are known to it before
 * anything looks them up there. The list is written by hand: a type added to this folder is
 * registered here only once it gets its own line. Enums nested in a class are listed ahead of that
 * class.
 */
#include "engine/render/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/EnvironmentSettings.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Picture.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderQuality.h"

namespace engine::render {

void RegisterTypes() {
    engine::RegisterType<engine::Camera::ClearFlags>();
    engine::RegisterType<engine::Camera>();
    engine::RegisterType<engine::Environment>();
    engine::RegisterType<engine::EnvironmentSettings>();
    engine::RegisterType<engine::Light>();
    engine::RegisterType<engine::Material>();
    engine::RegisterType<engine::MeshFilter>();
    engine::RegisterType<engine::MeshRenderer>();
    engine::RegisterType<engine::ModelPart>();
    engine::RegisterType<engine::Model>();
    engine::RegisterType<engine::ParticleSystem::Shape>();
    engine::RegisterType<engine::ParticleSystem::SimulationSpace>();
    engine::RegisterType<engine::ParticleSystem>();
    // Goes from the inside out: Kind is a field of PictureShape, and Picture holds a vector of
    // PictureShape. Keep this order when adding a type that another one contains.
    engine::RegisterType<engine::PictureShape::Kind>();
    engine::RegisterType<engine::PictureShape>();
    engine::RegisterType<engine::Picture>();
    engine::RegisterType<engine::Rect>();
    engine::RegisterType<engine::RenderQuality>();
}

} // namespace engine::render
