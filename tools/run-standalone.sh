#!/usr/bin/env bash
# Builds the Vandrel standalone application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

export CCACHE_SLOPPINESS=time_macros
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target Vandrel_Standalone -j "$(nproc)"
exec build/Vandrel_artefacts/Release/Standalone/Vandrel "$@"
