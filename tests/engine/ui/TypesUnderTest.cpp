/*
 * Supplies the type registration that the shared test support declares, covering core, render and
 * UI.
 */
#include "tests/support/TypesUnderTest.h"

#include "engine/core/RegisterTypes.h"
#include "engine/render/RegisterTypes.h"
#include "engine/ui/RegisterTypes.h"

void testing_support::RegisterTypesUnderTest() {
    engine::core::RegisterTypes();
    engine::render::RegisterTypes();
    engine::ui::RegisterTypes();
}
