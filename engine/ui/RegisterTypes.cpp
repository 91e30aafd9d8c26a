/*
 * Enters the UI component classes, and the enums nested in them, in the engine's type registry
 * through one RegisterType call each. A nested enum is listed ahead of the class that holds it:
 * Slider::Direction comes before Slider, whose reflected `direction` field has that type. Graphic
 * and Selectable have entries of their own, and the descriptions of Text and Slider name them as
 * bases.
 */
#include "engine/ui/RegisterTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageStyle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void RegisterTypes() {
    engine::RegisterType<engine::Button>();
    engine::RegisterType<engine::Canvas::RenderMode>();
    engine::RegisterType<engine::Canvas::ScaleMode>();
    engine::RegisterType<engine::Canvas::ScreenMatchMode>();
    engine::RegisterType<engine::Canvas>();
    engine::RegisterType<engine::CanvasGroup>();
    engine::RegisterType<engine::Graphic>();
    engine::RegisterType<engine::Image::Type>();
    engine::RegisterType<engine::Image::FillMethod>();
    engine::RegisterType<engine::Image>();
    engine::RegisterType<engine::ImageShadow>();
    engine::RegisterType<engine::ImageStyle>();
    engine::RegisterType<engine::RectTransform>();
    engine::RegisterType<engine::SafeArea>();
    engine::RegisterType<engine::Selectable>();
    engine::RegisterType<engine::Slider::Direction>();
    engine::RegisterType<engine::Slider>();
    engine::RegisterType<engine::Text::Alignment>();
    engine::RegisterType<engine::Text>();
}

} // namespace engine::ui
