#!/usr/bin/env bash
# The blame window's first screen of a long file against `svn blame --xml` and
# `svn cat` of it, alternating RUNS times (bench/blameview_bench.cpp), on the
# file bench/blame.sh makes: LINES lines changed in REVISIONS revisions.
#
#   bench/blameview.sh DIR [LINES] [REVISIONS] [RUNS] [BUILD_DIR]
set -euo pipefail
here=$(dirname "$0")
lines=${2:-25000} revisions=${3:-10} runs=${4:-5}
build=${5:-$here/../build}
"$here/blame.sh" "$1" "$lines" "$revisions" 0 "$build/src/brimlow-cli"
dir=$(cd "$1" && pwd)/blame-$lines-$revisions
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/blameview_bench" "$dir/wc" big.txt "$runs"
