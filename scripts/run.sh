#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game:
#   --size WxH (the window; by default upright, as large as the screen allows), --seconds N (end the
#   run after N seconds), --shot FILE (save the last frame), --vk-fixture FILE (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only the game and its data pack: the tests, benchmarks and tools are scripts/test.sh's business.
cmake --build build/release -j "$(nproc)" --target match3 app_data
exec build/release/src/match3 "$@"
