#!/usr/bin/env bash
# Builds Vandrel (VST3, standalone) and every test from scratch if needed, then runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

export CCACHE_SLOPPINESS=time_macros
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
