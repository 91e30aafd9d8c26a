#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with AddressSanitizer and UBSan) and runs
# each for a bounded time, all at once. Each starts from fuzz/corpus/<target>, the shipped files
# it reads (copied fresh each run) and what earlier runs found (build/fuzz/corpus/<target>).
# An input that crashes is kept in build/fuzz/findings/<target>/ and fails the run; turn it into
# a regression test next to the module that crashed.
# Usage: scripts/fuzz.sh [seconds per target (default 60)] [target...]
#   targets: template, inputactions, replay (default: every one built)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

bash scripts/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

out=build/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$out"/fuzz/fuzz_*; do
    [ -x "$bin" ] && targets+=("$(basename "$bin" | sed 's/^fuzz_//')")
  done
fi

# The shipped files each target reads.
shipped() {
  case "$1" in
    template) find assets -name '*.json' ;;
    inputactions) find assets -name '*.inputactions' ;;
    *) ;;
  esac
}

pids=()
for t in "${targets[@]}"; do
  bin="$out/fuzz/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz: no target \"$t\" (built: $(ls "$out/fuzz" | grep '^fuzz_' | tr '\n' ' '))" >&2; exit 2; }
  seeds="$out/seeds/$t"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$out/corpus/$t" "$out/findings/$t" "$out/logs"
  n=0
  while IFS= read -r f; do
    n=$((n + 1))
    cp "$f" "$seeds/shipped-$n-$(basename "$f")"
  done < <(shipped "$t")
  # The replay reader is seeded with a run the game records itself.
  if [ "$t" = replay ] && [ -x build/default/app/herogate ]; then
    build/default/app/herogate --headless --autoplay --levels 1 --seed 1 \
      --record "$seeds/autoplay.replay" >/dev/null 2>&1 || rm -f "$seeds/autoplay.replay"
  fi
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="fuzz/$t.dict")
  corpora=("$out/corpus/$t" "$seeds")
  [ -d "fuzz/corpus/$t" ] && corpora+=("fuzz/corpus/$t")
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bin" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$t/" "${dict[@]}" "${corpora[@]}" \
    >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$' || echo 0)
  corpus=$(find "$out/corpus/$t" -type f | wc -l)
  findings=$(find "$out/findings/$t" -type f | wc -l)
  echo "fuzz: $t: ${execs:-0} executions in ${seconds} s, corpus $corpus, findings $findings, exit $rc"
  if [ "$rc" -ne 0 ]; then
    failed=1
    echo "fuzz: $t failed; the end of its log ($out/logs/$t.log):"
    tail -n 40 "$out/logs/$t.log"
  fi
done
exit "$failed"
