/*
 * Registers the core types, then the audio types, for tests.
 */
#include "tests/support/TypesUnderTest.h"

#include "engine/audio/RegisterTypes.h"
#include "engine/core/RegisterTypes.h"

void testing_support::RegisterTypesUnderTest() {
    engine::core::RegisterTypes();
    engine::audio::RegisterTypes();
}
