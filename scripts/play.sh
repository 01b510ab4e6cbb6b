#!/usr/bin/env bash
# Builds the game and starts it: in a window where there is a display, as the headless bot where there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target farshot
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/farshot "$@"
else
  echo "farshot: no display found, running the headless bot" >&2
  exec ./build/app/farshot --headless --bot "$@"
fi
