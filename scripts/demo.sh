#!/usr/bin/env bash
# For a first look without a working copy of your own: makes a scratch
# repository and working copy with incoming and local changes of every kind in
# a temporary folder, and opens Brimlow on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
demo=$(mktemp -d /tmp/brimlow-demo-XXXXXX)
echo "demo working copy: $demo/local" >&2
url="file://$demo/repo"
svnadmin create "$demo/repo"
svn checkout -q "$url" "$demo/other"
svn checkout -q "$url" "$demo/local"
cd "$demo/other"
mkdir -p src doc lib/old
for f in readme.txt src/main.c src/util.c src/util.h doc/guide.txt doc/notes.txt lib/old/legacy.c \
         src/config.h "doc/release notes.txt"; do
  printf 'first version of %s\n' "$f" >"$f"
done
svn add -q --force .
svn propset -q svn:ignore '*.o' src
svn commit -q -m "Initial import"
svn update -q "$demo/local"
# incoming: the other user's changes
echo "changed by a colleague" >>src/util.c
echo "changed by a colleague" >>src/main.c
svn propset -q svn:keywords Id src/util.h
svn rm -q lib/old/legacy.c
mkdir -p tools && echo "new tool" >tools/build.sh && echo "changelog" >CHANGES.txt
svn add -q tools CHANGES.txt
svn commit -q -m "Colleague's work: util fixes, build tool"
# local: the user's own changes
cd "$demo/local"
echo "my edit" >>src/main.c
echo "my edit" >>doc/guide.txt
svn propset -q svn:eol-style native src/config.h
echo "scratch" >todo.txt
mkdir -p experiments && echo "try" >experiments/idea.c
rm -f doc/notes.txt
exec "$root/scripts/run.sh" "$demo/local"
