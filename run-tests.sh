#!/usr/bin/env bash
# Builds everything and runs every test, then builds and runs them all again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
Scripts/install-deps
jobs=$(nproc)

Scripts/configure build/release -DCMAKE_BUILD_TYPE=Release -DBRINDLEFEN_WERROR=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

# -O1: the sanitized suite runs three times faster than unoptimised. Line
# tables (-g1) are all its reports need to name every line, at half the size.
Scripts/configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DBRINDLEFEN_WERROR=ON \
  -DBRINDLEFEN_SANITIZE=ON -DBRINDLEFEN_MODEL_ONLY=OFF
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
