#!/usr/bin/env bash
# Compares the blame of one file in Brimlow (brimlow-cli blame --json: one svn
# blame, the text, one svn log for the messages) with the two svn commands a
# blame needs at least, alternating the two RUNS times each:
#   A: brimlow-cli blame --json --times WC big.txt >/dev/null
#   B: svn blame --xml big.txt >file; svn cat big.txt >file
# on a file of LINES lines changed in REVISIONS revisions by five authors.
# With RUNS 0 it only makes the repository and working copy (bench/blameview.sh).
# Prints median wall times and their ratio (with the smallest and largest ratio
# of one A and the B after it).
#
#   bench/blame.sh DIR [LINES] [REVISIONS] [RUNS] [BRIMLOW_CLI]
#
# DIR/blame-LINES-REVISIONS holds the repository and a working copy; they are
# made on the first run and reused. Revision r rewrites every line whose number
# is r modulo REVISIONS, drops one line and inserts another.
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
mkdir -p "$1"
lines=${2:-20000} revisions=${3:-30} runs=${4:-5}
dir=$(cd "$1" && pwd)/blame-$lines-$revisions
cli=${5:-$here/../build/src/brimlow-cli}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The dump: big.txt added in revision 1, then rewritten in each revision.
dump() {
  LC_ALL=C awk -v n="$lines" -v revs="$revisions" '
  function revision(r, message,   props, author) {
    author = sprintf("author%d", r % 5)
    props = sprintf("K 7\nsvn:log\nV %d\n%s\nK 10\nsvn:author\nV %d\n%s\nK 8\nsvn:date\nV 27\n2024-01-%02dT00:00:00.000000Z\nPROPS-END\n",
                    length(message), message, length(author), author, 1 + r % 28)
    printf "Revision-number: %d\nProp-content-length: %d\nContent-length: %d\n\n%s\n", r, length(props), length(props), props
  }
  # Prints big.txt as line[1..n] without line number `drop`, then `tail`.
  function node(action, drop, tail,   size, i) {
    size = length(tail)
    for (i = 1; i <= n; i++) if (i != drop) size += length(line[i]) + 1
    printf "Node-path: big.txt\nNode-kind: file\nNode-action: %s\n", action
    printf "Text-content-length: %d\nContent-length: %d\n\n", size, size
    for (i = 1; i <= n; i++) if (i != drop) print line[i]
    printf "%s\n\n", tail
  }
  BEGIN {
    printf "SVN-fs-dump-format-version: 2\n\n"
    for (i = 1; i <= n; i++) line[i] = sprintf("int value%d = compute(%d, \"first text\");", i, i)
    revision(1, "add the file")
    node("add", 0, "")
    for (r = 2; r <= revs; r++) {
      for (i = 1; i <= n; i++) if (i % revs == r % revs) line[i] = sprintf("int value%d = compute(%d, \"revision %d\");", i, i, r)
      revision(r, sprintf("Revision %d: rework every %dth value\nSecond line of the message.", r, revs))
      node("change", r * 7, sprintf("// appended in revision %d\n", r))
    }
  }'
}

if [ ! -d "$dir/wc" ]; then
  echo "making $lines lines in $revisions revisions in $dir" >&2
  rm -rf "$dir"
  mkdir -p "$dir"
  svnadmin create "$dir/repo"
  dump | svnadmin load -q --no-flush-to-disk "$dir/repo"
  svn checkout -q "file://$dir/repo" "$dir/wc"
fi

[ "$runs" -gt 0 ] || exit 0

svn_pair() {
  svn blame --xml "$dir/wc/big.txt" >"$tmp/blame.xml"
  svn cat "$dir/wc/big.txt" >"$tmp/cat.txt"
}

for ((i = 0; i < runs; i++)); do
  timed "$tmp/a.wall" "$cli" blame --json --times "$dir/wc" big.txt >"$tmp/blame.json" 2>"$tmp/err"
  timed "$tmp/b.wall" svn_pair
done

a=$(median <"$tmp/a.wall")
b=$(median <"$tmp/b.wall")
echo "blame of $dir/wc/big.txt: $(grep -c '^{"line"' "$tmp/blame.json") lines," \
  "$(grep -o '"revision":[0-9]*' "$tmp/blame.json" | sort -u | wc -l) revisions, $runs runs each, alternating"
printf '%-52s %12s\n' "measure" "value"
printf '%-52s %12.3f\n' "brimlow-cli blame --json, median wall s" "$a"
printf '%-52s %12.3f\n' "svn blame --xml + svn cat, median wall s" "$b"
printf '%-52s %12.3f\n' "wall ratio brimlow / svn (target <= 1.30)" "$(echo "$a / $b" | bc -l)"
printf '%-52s %12s\n' "  smallest-largest ratio of one pair" "$(ratios "$tmp/a.wall" "$tmp/b.wall" | spread)"
