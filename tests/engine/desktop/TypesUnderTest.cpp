/*
 * Fills in the test support's type registration with the engine's types.
 */
#include "tests/support/TypesUnderTest.h"

#include "engine/RegisterEngineTypes.h"

void testing_support::RegisterTypesUnderTest() {
    engine::RegisterEngineTypes();
}
