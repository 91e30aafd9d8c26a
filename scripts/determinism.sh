#!/usr/bin/env bash
# Determinism: two headless autoplay runs of the same seed must print the same output, byte for
# byte (the level lines, the summary and the state digest).
# Usage: scripts/determinism.sh [levels (default 5)] [seed...] (default seeds: 1 and 7)
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-5}
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 7)
bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target herogate -j"$(nproc)"
bin=build/default/app/herogate
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for seed in "${seeds[@]}"; do
  for run in 1 2; do
    "$bin" --headless --autoplay --levels "$levels" --seed "$seed" \
      >"$work/$seed-$run.out" 2>"$work/$seed-$run.err"
  done
  if cmp -s "$work/$seed-1.out" "$work/$seed-2.out" && cmp -s "$work/$seed-1.err" "$work/$seed-2.err"; then
    echo "determinism: seed $seed, $levels levels: both runs printed the same $(wc -l <"$work/$seed-1.out") lines"
  else
    failed=1
    echo "determinism: seed $seed, $levels levels: the two runs differ:"
    diff "$work/$seed-1.out" "$work/$seed-2.out" || true
    diff "$work/$seed-1.err" "$work/$seed-2.err" || true
  fi
done
exit "$failed"
