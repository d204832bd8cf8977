#!/usr/bin/env bash
# Compares a Brimlow status scan with the svn commands it runs, on one working
# copy, alternating the two RUNS times each:
#   A: brimlow-cli status --json --times WC >/dev/null
#   B: svn cleanup WC && svn st --depth=infinity -uv --xml WC >file
# Prints median wall times and their ratio (with the smallest and largest
# ratio of one A and the B after it), Brimlow's own CPU time (getrusage of the
# brimlow-cli process without its svn children) as a share of those children's
# CPU time (with the smallest and largest share of one run), and its peak
# resident memory against the status document.
#
# With SCAN_PROFILE=1 (perf must be installed), one more run of A is recorded
# with `perf record --no-inherit` (brimlow-cli alone, not svn) and where its own
# CPU went is printed: by library, then the functions with the most samples
# including what they call.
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
printf '%-48s %12s\n' "  smallest-largest share of one run, %" "$(awk '{printf "%.2f\n", 100 * $1 / $2}' "$tmp/a.times" | spread)"
printf '%-48s %12s\n' "  own CPU s / svn children CPU s, medians" "$self / $children"
printf '%-48s %12.1f\n' "brimlow peak memory, MB" "$(echo "$rss / 1024" | bc -l)"
printf '%-48s %12.1f\n' "  limit: 3 x document + 80 MB" "$(echo "3 * $doc / 1048576 + 80" | bc -l)"
printf '%-48s %12.2f\n' "  peak memory / status document" "$(echo "$rss * 1024 / $doc" | bc -l)"

if [ "${SCAN_PROFILE:-0}" = 1 ]; then
  perf record -q --no-inherit -F 2999 --call-graph dwarf,16384 -o "$tmp/perf.data" \
    "$cli" status --json "$wc" >/dev/null 2>&1
  echo "profile of brimlow-cli's own CPU (one run), by library:"
  perf report -i "$tmp/perf.data" --no-children -g none --sort dso 2>/dev/null | grep -v '^#' | grep -v '^$' | head -8
  echo "functions with the most samples, including what they call:"
  perf report -i "$tmp/perf.data" --children -g none --sort sym 2>/dev/null |
    grep -v '^#' | grep -v '^$' | grep -v 'inlined\|std::\|_start\|main$' | head -40
fi
