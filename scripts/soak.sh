#!/usr/bin/env bash
# Soak: the autoplay bot plays many levels in one process (bench/app_soak.cpp) and reports
# crashes, heap growth after the warm-up and the live entity, body, agent and tween counts at
# every level load against their warm-up baseline. Fails when a goal is missed.
# Usage: scripts/soak.sh [levels (default 2000)] [seed (default 1)]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-2000}
seed=${2:-1}
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target bench_app_soak -j"$(nproc)"
exec build/default/bench/bench_app_soak --levels "$levels" --seed "$seed"
