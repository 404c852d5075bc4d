#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/src/match3 ]; then
  exec build/release/src/match3 "$@"
elif [ -x build/release/src/board-sim ]; then
  echo "The game's screens are not built yet; playing the first level headless instead."
  exec build/release/src/board-sim --levels data/settings/levels.json --level 1 --seed 1 --turns 30 "$@"
else
  echo "The game is not built yet: only the libraries and their tests exist so far."
fi
