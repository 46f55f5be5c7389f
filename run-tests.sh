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

# -O1: the sanitized suite runs several times faster than unoptimised, and
# with frame pointers and line tables its reports still name every line.
Scripts/configure build/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DBRINDLEFEN_WERROR=ON \
  -DBRINDLEFEN_SANITIZE=ON -DBRINDLEFEN_MODEL_ONLY=OFF
cmake --build build/sanitize -j "$jobs"
ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
