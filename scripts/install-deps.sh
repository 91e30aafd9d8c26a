#!/usr/bin/env bash
# Installs the Debian packages Herogate builds and runs with. Idempotent: asks apt only for
# what is missing, and refreshes the package lists only when something must be installed.
# Usage: scripts/install-deps.sh [fuzz]   (fuzz: also clang and its fuzzer runtime)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl-dev libgles-dev
  xvfb xauth xdotool
  libstb-dev fonts-dejavu-core
  libbullet-dev librecast-dev libimgui-dev
  nlohmann-json3-dev libsqlite3-dev libglm-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
for group in "$@"; do
  case "$group" in
    fuzz) packages+=(clang-14 libclang-rt-14-dev libclang-common-14-dev) ;;
    *) echo "install-deps: unknown group \"$group\" (known: fuzz)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
