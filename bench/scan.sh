#!/usr/bin/env bash
# Compares a Brimlow status scan with the svn commands it runs, on one working
# copy, alternating the two several times:
#   A: brimlow-cli status --json WC
#   B: svn cleanup WC && svn st --depth=infinity -uv --xml WC
# Prints median wall times, their ratio, Brimlow's own CPU time (without its
# svn children) as a share of svn's CPU time, and its peak memory against the
# size of the status document.
#
#   bench/scan.sh WC [RUNS] [BRIMLOW_CLI]
set -euo pipefail
wc=$(cd "$1" && pwd) runs=${2:-5}
cli=${3:-$(dirname "$0")/../build/src/brimlow-cli}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

now() { date +%s.%N; }
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

for ((i = 0; i < runs; i++)); do
  start=$(now)
  "$cli" status --json --times "$wc" >/dev/null 2>"$tmp/err"
  echo "$(now) - $start" | bc >>"$tmp/a.wall"
  grep '^times:' "$tmp/err" | sed 's/.*self-cpu=\([0-9.]*\) children-cpu=\([0-9.]*\) self-maxrss-kb=\([0-9]*\).*/\1 \2 \3/' >>"$tmp/a.times"

  start=$(now)
  svn cleanup "$wc"
  svn st --depth=infinity -uv --xml "$wc" >"$tmp/doc.xml"
  echo "$(now) - $start" | bc >>"$tmp/b.wall"
done

a=$(median <"$tmp/a.wall")
b=$(median <"$tmp/b.wall")
self=$(cut -d' ' -f1 "$tmp/a.times" | median)
children=$(cut -d' ' -f2 "$tmp/a.times" | median)
rss=$(cut -d' ' -f3 "$tmp/a.times" | median)
doc=$(stat -c %s "$tmp/doc.xml")
entries=$(grep -c '<entry' "$tmp/doc.xml")

echo "scan of $wc: $entries entries, status document $((doc / 1024)) KiB, $runs runs each, alternating"
printf '%-44s %10s\n' "measure" "value"
printf '%-44s %10.3f\n' "brimlow-cli status, median wall s" "$a"
printf '%-44s %10.3f\n' "svn cleanup + svn st, median wall s" "$b"
printf '%-44s %10.3f\n' "wall ratio brimlow / svn" "$(echo "$a / $b" | bc -l)"
printf '%-44s %10.1f\n' "brimlow own CPU as % of its svn children" "$(echo "100 * $self / $children" | bc -l)"
printf '%-44s %10.2f\n' "brimlow peak memory / status document" "$(echo "$rss * 1024 / $doc" | bc -l)"
