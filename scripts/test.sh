#!/usr/bin/env bash
# Builds Brimlow and runs every test: the whole suite, then the threaded parts
# again under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMLOW_TSAN=ON >/dev/null
cmake --build build-tsan --target brimlow_core_tests
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build-tsan --output-on-failure -j "$jobs" \
  -R '^(TThreadSafeCallback|TVCExecuteThread)'
