#!/usr/bin/env bash
# Kills a preference-store writer at random moments many more times than the test suite does,
# checking after each kill that the store passes SQLite's integrity check and holds the old or
# the new values of the interrupted save (tests/engine/prefs/PrefsCrashTest.cpp).
# Usage: scripts/prefs-kill.sh [kills (default 1000)] [seed (default: from the clock)]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
seed=${2:-$(date +%s)}
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target test_engine_prefs -j"$(nproc)"
HEROGATE_PREFS_KILLS=$kills HEROGATE_PREFS_KILL_SEED=$seed \
  exec build/default/tests/test_engine_prefs --gtest_brief=1 --gtest_filter='*PrefsCrash*'
