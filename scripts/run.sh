#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game:
#   --size WxH (540x960), --seconds N (end the run after N seconds), --shot FILE (save the last frame).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the game runs headless on SDL's offscreen driver (Ctrl-C ends it)."
  export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
fi
exec build/release/src/match3 "$@"
