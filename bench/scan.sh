#!/usr/bin/env bash
# Compares a Brimlow status scan with the svn commands it runs, on one working
# copy, alternating the two RUNS times each:
#   A: brimlow-cli status --json --times WC >/dev/null
#   B: svn cleanup WC && svn st --depth=infinity -uv --xml WC >file
# Prints median wall times and their ratio (with the smallest and largest
# ratio of one A and the B after it), Brimlow's own CPU time (getrusage of the
# brimlow-cli process without its svn children) as a share of those children's
# CPU time, and its peak resident memory against the status document.
#
#   bench/scan.sh WC [RUNS] [BRIMLOW_CLI]
set -euo pipefail
here=$(dirname "$0")
. "$here/lib.sh"
wc=$(cd "$1" && pwd) runs=${2:-5}
cli=${3:-$here/../build/src/brimlow-cli}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

svn_scan() {
  svn cleanup "$wc"
  svn st --depth=infinity -uv --xml "$wc" >"$tmp/doc.xml"
}

for ((i = 0; i < runs; i++)); do
  timed "$tmp/a.wall" "$cli" status --json --times "$wc" >/dev/null 2>"$tmp/err"
  times_of "$tmp/err" "$tmp/a.times"
  timed "$tmp/b.wall" svn_scan
done

a=$(median <"$tmp/a.wall")
b=$(median <"$tmp/b.wall")
self=$(cut -d' ' -f1 "$tmp/a.times" | median)
children=$(cut -d' ' -f2 "$tmp/a.times" | median)
rss=$(cut -d' ' -f3 "$tmp/a.times" | median)
doc=$(stat -c %s "$tmp/doc.xml")
entries=$(grep -c '<entry' "$tmp/doc.xml" || true)

echo "scan of $wc: $entries entries, status document $((doc / 1024)) KiB, $runs runs each, alternating"
printf '%-48s %12s\n' "measure" "value"
printf '%-48s %12.3f\n' "brimlow-cli status --json, median wall s" "$a"
printf '%-48s %12.3f\n' "svn cleanup + svn st, median wall s" "$b"
printf '%-48s %12.3f\n' "wall ratio brimlow / svn (target <= 1.05)" "$(echo "$a / $b" | bc -l)"
printf '%-48s %12s\n' "  smallest-largest ratio of one pair" "$(ratios "$tmp/a.wall" "$tmp/b.wall" | spread)"
printf '%-48s %12.1f\n' "brimlow own CPU, % of its svn children (<= 5)" "$(echo "100 * $self / $children" | bc -l)"
printf '%-48s %12s\n' "  own CPU s / svn children CPU s, medians" "$self / $children"
printf '%-48s %12.1f\n' "brimlow peak memory, MB" "$(echo "$rss / 1024" | bc -l)"
printf '%-48s %12.1f\n' "  limit: 3 x document + 80 MB" "$(echo "3 * $doc / 1048576 + 80" | bc -l)"
printf '%-48s %12.2f\n' "  peak memory / status document" "$(echo "$rss * 1024 / $doc" | bc -l)"
