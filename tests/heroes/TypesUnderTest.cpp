/*
 * Forwards the test support's type registration hook to the game's own RegisterGameTypes.
 */
#include "tests/support/TypesUnderTest.h"

#include "game/RegisterGameTypes.h"

void testing_support::RegisterTypesUnderTest() {
    RegisterGameTypes();
}
