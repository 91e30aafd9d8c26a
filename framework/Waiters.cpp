/*
 * Defines the shared wait objects once for all routines that use them.
 */
#include "framework/Waiters.h"

const engine::WaitForSeconds Waiters::second{1.0f};
const engine::WaitForSeconds Waiters::halfSecond{0.5f};
const engine::NextFixedStep Waiters::fixedUpdate{};
