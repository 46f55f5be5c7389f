#!/usr/bin/env bash
# Builds everything and runs every test, then the water model's tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
Scripts/install-deps
jobs=$(nproc)

Scripts/configure build/release -DCMAKE_BUILD_TYPE=Release -DBRINDLEFEN_WERROR=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

Scripts/configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DBRINDLEFEN_WERROR=ON \
  -DBRINDLEFEN_SANITIZE=ON -DBRINDLEFEN_MODEL_ONLY=ON
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
