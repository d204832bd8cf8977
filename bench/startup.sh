#!/usr/bin/env bash
# Compares the start of brimlow, to its visible main window, with a bare Qt
# main window (bench/bare_window) measured the same way, alternating the two
# RUNS times each, on an Xvfb display of its own with the openbox window
# manager:
#   A: brimlow (settings in an empty scratch folder), until a visible window
#      named "Brimlow" exists
#   B: bare_window, until a visible window named "Bare" exists
# A window counts once xdotool finds it mapped (asked again and again, no
# pause); the program is then ended. Prints median times and their ratio (with
# the smallest and largest ratio of one A and the B after it).
#
#   bench/startup.sh [RUNS] [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
runs=${1:-7}
build=$(cd "${2:-$here/../build}" && pwd)
tmp=$(mktemp -d)
display=:$((100 + $$ % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"' EXIT
wm=""
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for i in $(seq 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.05
done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# Starts a program and appends the seconds until its window named $2 is
# visible to file $1; then ends it.
until_visible() {
  local file=$1 name=$2 start pid
  shift 2
  start=$(now)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "$name ended before its window showed" >&2; exit 1; }
  done
  echo "$(now) - $start" | bc >>"$file"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

mkdir -p "$tmp/home"
brimlow() { exec env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" "$build/src/brimlow"; }

for ((i = 0; i < runs; i++)); do
  until_visible "$tmp/a" Brimlow brimlow
  until_visible "$tmp/b" Bare "$build/bench/bare_window"
done
a=$(median <"$tmp/a")
b=$(median <"$tmp/b")
echo "start to visible window, Xvfb + openbox, $runs runs each, alternating"
printf '%-44s %12s\n' "measure" "value"
printf '%-44s %12.1f\n' "brimlow, median ms" "$(echo "1000 * $a" | bc -l)"
printf '%-44s %12.1f\n' "bare Qt main window, median ms" "$(echo "1000 * $b" | bc -l)"
printf '%-44s %12.2f\n' "ratio brimlow / bare (target <= 1.3)" "$(echo "$a / $b" | bc -l)"
printf '%-44s %12s\n' "  smallest-largest ratio of one pair" "$(ratios "$tmp/a" "$tmp/b" | spread)"
