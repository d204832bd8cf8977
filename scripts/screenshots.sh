#!/usr/bin/env bash
# Saves pictures of the main window (idle after a refresh, busy) and of every
# dialog into FOLDER (default: build/screenshots), for a person to look at.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$(realpath -m "${1:-build/screenshots}")
mkdir -p "$folder"
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target brimlow_gui_tests
BRIMLOW_SCREENSHOTS="$folder" build/tests/brimlow_gui_tests --gtest_filter='ScreenshotsTest.*'
ls "$folder"
