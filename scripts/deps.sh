#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Idempotent; needs root (or sudo).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config git
      libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri
      libbullet-dev librecast-dev libopenal-dev libsqlite3-dev
      nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
      libgtest-dev libgmock-dev libbenchmark-dev clang-format
      clang libclang-rt-dev desktop-file-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
