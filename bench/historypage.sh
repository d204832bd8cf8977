#!/usr/bin/env bash
# The first page of a long history in the window against `svn log -v --xml
# --limit 200` alone, on a repository of REVISIONS revisions, alternating the
# two RUNS times each (bench/historypage_bench).
#
#   bench/historypage.sh DIR [REVISIONS] [RUNS] [BUILD_DIR]
#
# DIR/historypage-REVISIONS holds the repository and a working copy; they are
# made on the first run from a generated dump stream with svnadmin load (put DIR
# on a memory file system such as /dev/shm: the load then costs about 1 ms of CPU
# per revision) and reused. Each revision changes one of 100 files in 10 folders,
# every tenth adds one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
revisions=${2:-100000} runs=${3:-7} build=${4:-$here/../build}
mkdir -p "$1"
dir=$(cd "$1" && pwd)/historypage-$revisions

dump() {
  LC_ALL=C awk -v n="$revisions" '
  function node(path, action, text) {
    printf "Node-path: %s\nNode-kind: file\nNode-action: %s\n", path, action
    printf "Text-content-length: %d\nContent-length: %d\n\n%s\n\n", length(text), length(text), text
  }
  BEGIN {
    printf "SVN-fs-dump-format-version: 2\n\n"
    for (r = 1; r <= n; r++) {
      message = sprintf("Change %d: adjust the handling of case %d in module %d", r, r % 97, r % 10)
      props = sprintf("K 7\nsvn:log\nV %d\n%s\nK 10\nsvn:author\nV 5\nbench\nK 8\nsvn:date\nV 27\n%sPROPS-END\n",
                      length(message), message, "2024-01-01T00:00:00.000000Z\n")
      printf "Revision-number: %d\nProp-content-length: %d\nContent-length: %d\n\n%s\n", r, length(props), length(props), props
      if (r == 1) {
        for (d = 0; d < 10; d++) {
          printf "Node-path: d%d\nNode-kind: dir\nNode-action: add\n\n\n", d
          for (f = 0; f < 10; f++) node(sprintf("d%d/f%d.txt", d, f), "add", "first text\n")
        }
        continue
      }
      node(sprintf("d%d/f%d.txt", r % 10, (r / 10) % 10), "change", sprintf("text of revision %d\n", r))
      if (r % 10 == 0) node(sprintf("d%d/new%d.txt", (r / 10) % 10, r), "add", "added\n")
    }
  }'
}

if [ ! -d "$dir/wc" ]; then
  echo "making $revisions revisions in $dir" >&2
  rm -rf "$dir"
  mkdir -p "$dir"
  svnadmin create "$dir/repo"
  dump | svnadmin load -q --no-flush-to-disk "$dir/repo"
  svn checkout -q "file://$dir/repo" "$dir/wc"
fi
[ "$runs" -gt 0 ] || exit 0
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/historypage_bench" "$dir/wc" "$runs"
