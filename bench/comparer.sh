#!/usr/bin/env bash
# Compares filecomparer with `svn cat` + GNU diff on one changed file of a
# working copy, alternating the two RUNS times each:
#   A: filecomparer big.txt WC, until both panes have been drawn
#      (BRIMLOW_EXIT_WHEN_SHOWN ends it there)
#   B: svn cat -r BASE big.txt >file && diff file big.txt >/dev/null
# The file has LINES lines of code-like text (47.5 bytes a line on average:
# 200,000 lines make 9.5 MB); against its base, every 20th line is edited, every
# 200th removed and one line in 200 added (5% of the lines). Prints median wall
# times, their ratio (with the smallest and largest ratio of one A and the B
# after it) and filecomparer's peak resident memory against the two versions.
#
# Then the files that must answer at once, each RUNS times (median wall and
# peak memory): a file of one line of LONG_MB megabytes with one byte changed,
# and a binary file of the same size.
#
#   bench/comparer.sh DIR [LINES] [RUNS] [BUILD_DIR] [LONG_MB]
#
# DIR/comparer-LINES-LONG_MB holds the repository and working copy; they are
# made on the first run and reused. The window runs on Qt's offscreen platform
# unless QT_QPA_PLATFORM says otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
mkdir -p "$1"
lines=${2:-200000} runs=${3:-7} long=${5:-50}
dir=$(cd "$1" && pwd)/comparer-$lines-$long
build=$(cd "${4:-$here/../build}" && pwd)
comparer=$build/src/filecomparer
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# LINES lines of code-like text, on standard output.
code() {
  LC_ALL=C awk -v n="$lines" 'BEGIN { for (i = 1; i <= n; i++) { k = i % 8
    if (k == 0) printf "        // --------------\n"
    else if (k == 1) printf "        // step %d of the computation, on value %d\n", i, i % 613
    else if (k == 2) printf "        result_%d = compute(value_%d, \"text %05d\") + offset;\n", i % 977, i % 613, i % 99991
    else if (k == 3) printf "        if (result_%d > limit_%d && !stopped) {\n", i % 977, i % 31
    else if (k == 4) printf "            total += result_%d * scale; // line %d\n", i % 977, i
    else if (k == 5) printf "        }\n"
    else if (k == 6) printf "        items.push_back(Item{%d, \"name %d\", %d.5, true});\n", i % 1000, i, i % 77
    else printf "        log(\"checkpoint %d reached with total\", total);\n", i } }'
}

make_copy() {
  echo "making $dir" >&2
  rm -rf "$dir"
  mkdir -p "$dir"
  svnadmin create "$dir/repo"
  svn checkout -q "file://$dir/repo" "$dir/wc"
  code >"$dir/wc/big.txt"
  head -c "$((long * 1048576))" /dev/zero | tr '\0' 'x' >"$dir/wc/oneline.txt"
  head -c "$((long * 1048576))" /dev/urandom >"$dir/wc/binary.bin"
  svn add -q "$dir/wc/big.txt" "$dir/wc/oneline.txt" "$dir/wc/binary.bin"
  svn commit -q -m "base" "$dir/wc"
  LC_ALL=C awk '{
    if (NR % 200 == 50) next
    if (NR % 20 == 10) sub(/[a-z]+/, "&_v2")
    print
    if (NR % 200 == 150) print "        added_line(" NR ");"
  }' "$dir/wc/big.txt" >"$tmp/big.txt"
  mv "$tmp/big.txt" "$dir/wc/big.txt"
  printf 'y' | dd of="$dir/wc/oneline.txt" bs=1 seek=$((long * 524288)) conv=notrunc status=none
  printf 'y' | dd of="$dir/wc/binary.bin" bs=1 seek=$((long * 524288)) conv=notrunc status=none
  touch "$dir/made"
}
[ -e "$dir/made" ] || make_copy
wc=$dir/wc

# Runs filecomparer on file $1 until shown; appends its wall seconds to file $2
# and its peak resident memory (KB) to file $3.
comparer() {
  local start
  start=$(now)
  BRIMLOW_EXIT_WHEN_SHOWN=1 /usr/bin/time -f %M -o "$tmp/rss" "$comparer" "$1" "$wc" 2>/dev/null
  echo "$(now) - $start" | bc >>"$2"
  cat "$tmp/rss" >>"$3"
}

svn_diff() {
  svn cat -r BASE "$wc/big.txt" >"$tmp/base.txt"
  diff "$tmp/base.txt" "$wc/big.txt" >/dev/null || true
}

for ((i = 0; i < runs; i++)); do
  comparer big.txt "$tmp/a.wall" "$tmp/a.rss"
  timed "$tmp/b.wall" svn_diff
done
for ((i = 0; i < runs; i++)); do
  comparer oneline.txt "$tmp/long.wall" "$tmp/long.rss"
  comparer binary.bin "$tmp/binary.wall" "$tmp/binary.rss"
done

a=$(median <"$tmp/a.wall")
b=$(median <"$tmp/b.wall")
size=$(($(stat -c %s "$tmp/base.txt") + $(stat -c %s "$wc/big.txt")))
rss=$(median <"$tmp/a.rss")
echo "filecomparer on $lines lines ($((size / 2048)) KiB a version), $runs runs each, alternating"
printf '%-52s %12s\n' "measure" "value"
printf '%-52s %12.3f\n' "filecomparer until both panes drawn, median wall s" "$a"
printf '%-52s %12.3f\n' "svn cat + diff, median wall s" "$b"
printf '%-52s %12.3f\n' "ratio filecomparer / (svn cat + diff) (<= 1.5)" "$(echo "$a / $b" | bc -l)"
printf '%-52s %12s\n' "  smallest-largest ratio of one pair" "$(ratios "$tmp/a.wall" "$tmp/b.wall" | spread)"
printf '%-52s %12.1f\n' "filecomparer peak memory, MB" "$(echo "$rss / 1024" | bc -l)"
printf '%-52s %12.2f\n' "  peak memory / both versions (<= 4)" "$(echo "$rss * 1024 / $size" | bc -l)"
for case in long binary; do
  printf '%-52s %12.3f\n' "$case: ${long} MB file, median wall s (<= 1)" "$(median <"$tmp/$case.wall")"
  printf '%-52s %12.1f\n' "  peak memory, MB" "$(echo "$(median <"$tmp/$case.rss") / 1024" | bc -l)"
done
