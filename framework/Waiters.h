// Shared, reusable waits for timed routines: co_await Waiters::second;
#pragma once

#include "engine/core/Routine.h"

class Waiters {
public:
    Waiters() = delete;

    static const engine::WaitForSeconds second;     // 1 second of game time
    static const engine::WaitForSeconds halfSecond; // 0.5 seconds of game time
    static const engine::NextFixedStep fixedUpdate; // the next physics step
};
