#!/usr/bin/env bash
# Builds Brimlow and runs every test: the whole suite, the whole suite again
# under AddressSanitizer + UndefinedBehaviorSanitizer, the executor and its
# callback under ThreadSanitizer, and each fuzz target for a few seconds. It fails first when
# a tracked C++ file differs from the repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
jobs=$(nproc)
# A test that hangs fails after five minutes instead of holding up the run.
timeout=300
# The sanitizer trees are built lightly optimised with line tables only: they
# build in less time and still name the line of every report.
light=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
       "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DBRIMLOW_BENCH=OFF)
phase() { echo "== ${SECONDS}s: $*"; }

phase "build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs" --timeout "$timeout"

# The sanitizer trees leave the benchmarks out: they measure, they test nothing.
phase "AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja "${light[@]}" -DBRIMLOW_SANITIZE=ON >/dev/null
cmake --build build-asan
ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout "$timeout"

# The executor, the thread-safe callback and the debug log's writers. The
# window's refresh cycle under ThreadSanitizer takes a sanitized UI build of its
# own: `scripts/tsan-window.sh`.
phase "ThreadSanitizer"
cmake -S . -B build-tsan -G Ninja "${light[@]}" -DBRIMLOW_TSAN=ON >/dev/null
cmake --build build-tsan --target brimlow_core_tests brimlow_app_tests
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" --timeout "$timeout" \
  -R '^(TThreadSafeCallback|TVCExecuteThread|TDebugLogTest\.TwoThreadsWriteWholeEntries)'

phase "fuzz targets"
scripts/fuzz.sh 5
phase "all passed"
