#!/usr/bin/env bash
# Runs the window's refresh cycle, the executor and the debug log's writers under
# ThreadSanitizer in build-tsan/ (a sanitized build of the UI too, which is why
# the test command leaves the window part to this script).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  -DBRIMLOW_BENCH=OFF -DBRIMLOW_TSAN=ON >/dev/null
cmake --build build-tsan --target brimlow_core_tests brimlow_app_tests brimlow_gui_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" --timeout 300 \
  -R '^(TThreadSafeCallback|TVCExecuteThread|BackgroundTest|BusyOrderTest\.ClicksQueued|OneDoorTest\.RequestsQueued|TDebugLogTest\.TwoThreadsWriteWholeEntries)'
