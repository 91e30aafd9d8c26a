// The same counting operator new as the render tests, built into this test program.
#include "tests/engine/render/AllocationCounter.cpp"
