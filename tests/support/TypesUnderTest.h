// The types a test program registers before its tests run, as the game's main() does. Each test
// folder defines it (TypesUnderTest.cpp) with the lists of what that folder's tests link.
#pragma once

namespace testing_support {

void RegisterTypesUnderTest();

} // namespace testing_support
