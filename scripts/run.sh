#!/usr/bin/env bash
# Builds Brimlow and starts the desktop program; arguments go to it
# (brimlow [-debug] [FOLDER]).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target brimlow
exec build/src/brimlow "$@"
