#!/usr/bin/env bash
# Makes a repository and a working copy with N files in folders of 100 for the
# benchmarks, with a share of local modifications, incoming changes (committed
# from a second working copy), unversioned files and property changes.
#
#   bench/genwc.sh DIR N [MODIFIED%] [INCOMING%] [UNVERSIONED%] [PROPS%]
#
# DIR/wc is the working copy to scan; DIR/other is the second one, a sparse
# checkout holding only the files it changed. Every step handles all files in
# one process (awk, one svn command): 100,000 files take about four minutes.
set -euo pipefail
dir=$1 n=$2 modified=${3:-2} incoming=${4:-2} unversioned=${5:-1} props=${6:-1}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
rm -rf "$dir/repo" "$dir/wc" "$dir/other"

# Paths of every k-th file from `first` for a share of p percent (none for 0),
# one per line, relative to a working copy: dNNNN/fM.txt.
paths() {
  awk -v n="$n" -v first="$1" -v p="$2" 'BEGIN {
    if (p <= 0) exit
    k = int(100 / p); if (k < 1) k = 1
    for (i = first; i < n; i += k) printf "d%04d/f%d.txt\n", int(i / 100), i % 100
  }'
}

# Appends (">>") or writes (">") `text` to each listed file below `root`;
# `suffix` is added to each name.
write_each() {
  awk -v root="$1" -v mode="$2" -v text="$3" -v suffix="${4:-}" '{
    f = root "/" $0 suffix
    if (mode == ">>") print text >> f; else print text > f
    close(f)
  }'
}

# A dump of the files, 1,000 to a revision (one huge revision loads several
# times slower), loaded without flushing every revision to disk.
dump() {
  LC_ALL=C awk -v n="$n" 'function revision(r, message,   props) {
    props = sprintf("K 7\nsvn:log\nV %d\n%s\nK 10\nsvn:author\nV 5\nbench\nK 8\nsvn:date\nV 27\n%sPROPS-END\n", length(message), message, "2024-01-01T00:00:00.000000Z\n")
    printf "Revision-number: %d\nProp-content-length: %d\nContent-length: %d\n\n%s\n", r, length(props), length(props), props
  }
  BEGIN {
    printf "SVN-fs-dump-format-version: 2\n\n"
    for (i = 0; i < n; i++) {
      if (i % 1000 == 0) revision(i / 1000 + 1, "generated")
      if (i % 100 == 0) printf "Node-path: d%04d\nNode-kind: dir\nNode-action: add\n\n\n", int(i / 100)
      text = sprintf("line one of file %d\nline two\n", i)
      printf "Node-path: d%04d/f%d.txt\nNode-kind: file\nNode-action: add\n", int(i / 100), i % 100
      printf "Text-content-length: %d\nContent-length: %d\n\n%s\n\n", length(text), length(text), text
    }
  }'
}

echo "creating $n files" >&2
svnadmin create "$dir/repo"
dump | svnadmin load -q --no-flush-to-disk "$dir/repo"
url="file://$dir/repo"
svn checkout -q "$url" "$dir/wc"
svn checkout -q --depth=empty "$url" "$dir/other"

if [ "$(paths 1 "$incoming" | wc -l)" -gt 0 ]; then
  echo "committing incoming changes from $dir/other" >&2
  paths 1 "$incoming" | (cd "$dir/other" && xargs svn update -q --parents)
  paths 1 "$incoming" | write_each "$dir/other" ">>" "incoming"
  svn commit -q -m "incoming changes" "$dir/other"
fi
paths 2 "$modified" | write_each "$dir/wc" ">>" "local"
paths 3 "$unversioned" | write_each "$dir/wc" ">" "new" ".new"
if [ "$(paths 4 "$props" | wc -l)" -gt 0 ]; then
  paths 4 "$props" | (cd "$dir/wc" && xargs svn propset -q bench:mark yes)
fi
echo "$dir/wc" >&2
