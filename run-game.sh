#!/usr/bin/env bash
# Builds the game and runs it; arguments go to the program (--help lists them).
set -euo pipefail
cd "$(dirname "$0")"
Scripts/install-deps
Scripts/configure build/release -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$(nproc)"
exec build/release/brindlefen "$@"
