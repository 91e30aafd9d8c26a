/*
 * Registers the engine core's types for the shared test support.
 */
#include "tests/support/TypesUnderTest.h"

#include "engine/core/RegisterTypes.h"

void testing_support::RegisterTypesUnderTest() {
    engine::core::RegisterTypes();
}
