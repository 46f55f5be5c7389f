#!/usr/bin/env bash
# Builds the game and runs it.
set -euo pipefail
cd "$(dirname "$0")"
Scripts/install-deps
Scripts/configure build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)"
if [ -x build/release/brindlefen ]; then
  exec build/release/brindlefen "$@"
fi
echo "The game program is not built yet; the water model demo runs instead."
exec build/release/Tools/ModelDemo/model-demo "$@"
