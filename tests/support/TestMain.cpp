/*
 * Registers the program's types, then runs its GoogleTest tests.
 */
#include "tests/support/TypesUnderTest.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::RegisterTypesUnderTest();
    return RUN_ALL_TESTS();
}
