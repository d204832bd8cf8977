#!/usr/bin/env bash
# Compares reading a project's history in Brimlow (GetLog, through brimlow-cli
# log --json) with the svn command it runs, on one repository of REVISIONS
# revisions, alternating the two RUNS times each:
#   A: brimlow-cli log --json --times WC >/dev/null
#   B: svn log -v --xml -r HEAD:0 WC >file
# Prints median wall times, their ratio (with the smallest and largest ratio of
# one A and the B after it) and Brimlow's own CPU time against svn's.
#
#   bench/history.sh DIR [REVISIONS] [RUNS] [BRIMLOW_CLI]
#
# DIR/history-REVISIONS holds the repository and a working copy of it; they are
# made on the first run (about a minute for 10,000 revisions) and reused. Each
# revision changes two of 100 files in 10 folders; every tenth adds a file and
# the fifth after it deletes that file again.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
mkdir -p "$1"
dir=$(cd "$1" && pwd)/history-${2:-10000} revisions=${2:-10000} runs=${3:-5}
cli=${4:-$here/../build/src/brimlow-cli}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The dump of the whole history: the files in revision 1, then one commit per revision.
dump() {
  LC_ALL=C awk -v n="$revisions" '
  function revision(r, message,   props) {
    props = sprintf("K 7\nsvn:log\nV %d\n%s\nK 10\nsvn:author\nV 5\nbench\nK 8\nsvn:date\nV 27\n%sPROPS-END\n",
                    length(message), message, "2024-01-01T00:00:00.000000Z\n")
    printf "Revision-number: %d\nProp-content-length: %d\nContent-length: %d\n\n%s\n", r, length(props), length(props), props
  }
  function node(path, action, text) {
    printf "Node-path: %s\nNode-kind: file\nNode-action: %s\n", path, action
    printf "Text-content-length: %d\nContent-length: %d\n\n%s\n\n", length(text), length(text), text
  }
  BEGIN {
    printf "SVN-fs-dump-format-version: 2\n\n"
    revision(1, "the files")
    for (d = 0; d < 10; d++) {
      printf "Node-path: d%d\nNode-kind: dir\nNode-action: add\n\n\n", d
      for (f = 0; f < 10; f++) node(sprintf("d%d/f%d.txt", d, f), "add", "first text\n")
    }
    for (r = 2; r <= n; r++) {
      revision(r, sprintf("Change %d: adjust the handling of case %d in module %d", r, r % 97, r % 10))
      node(sprintf("d%d/f%d.txt", r % 10, (r / 10) % 10), "change", sprintf("text of revision %d\n", r))
      node(sprintf("d%d/f%d.txt", (r + 3) % 10, (r / 7) % 10), "change", sprintf("also %d\n", r))
      if (r % 10 == 0) node(sprintf("d%d/new%d.txt", r % 10, r), "add", "added\n")
      if (r % 10 == 5 && r > 10) printf "Node-path: d%d/new%d.txt\nNode-action: delete\n\n", (r - 5) % 10, r - 5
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

for ((i = 0; i < runs; i++)); do
  timed "$tmp/a.wall" "$cli" log --json --times "$dir/wc" >/dev/null 2>"$tmp/err"
  times_of "$tmp/err" "$tmp/a.times"
  timed "$tmp/b.wall" svn log -v --xml -r HEAD:0 "$dir/wc" >"$tmp/log.xml"
done

a=$(median <"$tmp/a.wall")
b=$(median <"$tmp/b.wall")
self=$(cut -d' ' -f1 "$tmp/a.times" | median)
children=$(cut -d' ' -f2 "$tmp/a.times" | median)

echo "history of $dir/wc: $(grep -c '<logentry' "$tmp/log.xml") revisions," \
  "log document $(($(stat -c %s "$tmp/log.xml") / 1024)) KiB, $runs runs each, alternating"
printf '%-48s %12s\n' "measure" "value"
printf '%-48s %12.3f\n' "brimlow-cli log --json, median wall s" "$a"
printf '%-48s %12.3f\n' "svn log -v --xml -r HEAD:0, median wall s" "$b"
printf '%-48s %12.3f\n' "wall ratio brimlow / svn (target <= 1.10)" "$(echo "$a / $b" | bc -l)"
printf '%-48s %12s\n' "  smallest-largest ratio of one pair" "$(ratios "$tmp/a.wall" "$tmp/b.wall" | spread)"
printf '%-48s %12.1f\n' "brimlow own CPU, % of its svn child" "$(echo "100 * $self / $children" | bc -l)"
