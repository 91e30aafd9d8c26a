#!/usr/bin/env bash
# Static build: every folder a static library linked into the program, as a phone or browser
# build is. The static program must link none of our shared libraries, load every shipped asset,
# template and scene (a type a static link left out fails there), and play the same run as the
# shared build: the two hash: lines must be equal. Only the program is built, in both presets.
# Usage: scripts/static-check.sh [levels (default 6)] [seed (default 1)]
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-6}
seed=${2:-1}
jobs=${JOBS:-$(nproc)}
bash scripts/install-deps.sh
for preset in default static; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target herogate -j"$jobs"
done
shared_bin=build/default/app/herogate
static_bin=build/static/app/herogate

if ours=$(readelf -d "$static_bin" | grep NEEDED | grep -E 'lib(engine|herogate)_'); then
  echo "static-check: $static_bin still needs our shared libraries:"
  echo "$ours"
  exit 1
fi
"$static_bin" --validate-assets

run=(--headless --autoplay --levels "$levels" --seed "$seed")
hash_of() {
  local out
  if ! out=$("$1" "${run[@]}"); then
    echo "static-check: $1 ${run[*]} failed:" >&2
    echo "$out" >&2
    return 1
  fi
  grep '^hash:' <<<"$out"
}
shared=$(hash_of "$shared_bin")
static=$(hash_of "$static_bin")
if [ "$shared" != "$static" ]; then
  echo "static-check: seed $seed, $levels levels: the static build's $static differs from the shared build's $shared"
  exit 1
fi
echo "static-check: seed $seed, $levels levels: static and shared builds both print $static"
