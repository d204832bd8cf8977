#!/usr/bin/env bash
# Makes a repository and a working copy with N files in folders of 100 for the
# benchmarks, with a share of local modifications, incoming changes (committed
# from a second working copy), unversioned files and property changes.
#
#   bench/genwc.sh DIR N [MODIFIED%] [INCOMING%] [UNVERSIONED%] [PROPS%]
#
# DIR/wc is the working copy to scan; DIR/other is the second one.
set -euo pipefail
dir=$1 n=$2 modified=${3:-2} incoming=${4:-2} unversioned=${5:-1} props=${6:-1}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
rm -rf "$dir/repo" "$dir/wc" "$dir/other" "$dir/import"

# every k-th file for a share of p percent (none for 0)
every() { [ "$1" -gt 0 ] && echo $((100 / $1)) || echo 0; }

echo "creating $n files" >&2
for ((i = 0; i < n; i++)); do
  folder=$(printf 'd%04d' $((i / 100)))
  [ $((i % 100)) -eq 0 ] && mkdir -p "$dir/import/$folder"
  printf 'line one of file %d\nline two\n' "$i" >"$dir/import/$folder/f$((i % 100)).txt"
done

svnadmin create "$dir/repo"
url="file://$dir/repo"
svn import -q "$dir/import" "$url" -m "generated"
rm -rf "$dir/import"
svn checkout -q "$url" "$dir/wc"
svn checkout -q "$url" "$dir/other"

path_of() { printf '%s/d%04d/f%d.txt' "$1" $(($2 / 100)) $(($2 % 100)); }

k=$(every "$incoming")
if [ "$k" -gt 0 ]; then
  for ((i = 1; i < n; i += k)); do echo "incoming" >>"$(path_of "$dir/other" "$i")"; done
  svn commit -q -m "incoming changes" "$dir/other"
fi
k=$(every "$modified")
if [ "$k" -gt 0 ]; then
  for ((i = 2; i < n; i += k)); do echo "local" >>"$(path_of "$dir/wc" "$i")"; done
fi
k=$(every "$unversioned")
if [ "$k" -gt 0 ]; then
  for ((i = 3; i < n; i += k)); do echo "new" >"$(path_of "$dir/wc" "$i").new"; done
fi
k=$(every "$props")
if [ "$k" -gt 0 ]; then
  for ((i = 4; i < n; i += k)); do path_of "$dir/wc" "$i"; echo; done |
    xargs -d '\n' svn propset -q bench:mark yes
fi
echo "$dir/wc" >&2
