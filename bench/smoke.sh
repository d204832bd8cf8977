#!/usr/bin/env bash
# Runs every benchmark once at a tiny size, so that they keep working; the
# figures mean nothing. Part of the tests (ctest label "bench").
#
#   bench/smoke.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen

run() {
  echo "== $*"
  "$@"
}

run "$here/genwc.sh" "$tmp/copy" 250 4 4 2 2
run "$here/scan.sh" "$tmp/copy/wc" 1 "$build/src/brimlow-cli"
run "$here/history.sh" "$tmp" 30 1 "$build/src/brimlow-cli"
run "$here/blame.sh" "$tmp" 300 4 1 "$build/src/brimlow-cli"
run "$here/blameview.sh" "$tmp" 300 4 1 "$build"
run "$here/historypage.sh" "$tmp" 230 1 "$build"
run "$build/bench/statusread_bench" --entries 200 --benchmark_min_time=0.01
run "$build/bench/window_bench" --records 300 --runs 1 --scan "$tmp/copy/wc"
run "$build/bench/changelists_bench" 1
run "$build/bench/projecttree_bench" 1
run "$here/comparer.sh" "$tmp" 2000 1 "$build" 1
run "$here/startup.sh" 1 "$build"
run "$build/bench/endurance_bench" --wc "$tmp/copy/wc" --cycles 3 --applies 2 --report 1
