#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in their own tree and runs
# each for SECONDS (default 60), starting from the seeds in fuzz/corpus. Prints
# the executions per target. A crash stops the script with its input kept in
# the tree's crashes/ folder; turn it into a regression test, then fix it.
#
#   scripts/fuzz.sh [SECONDS]        BRIMLOW_FUZZ_TREE overrides the tree (build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
tree=${BRIMLOW_FUZZ_TREE:-build-fuzz}

cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBRIMLOW_FUZZ=ON -DBRIMLOW_TESTS=OFF -DBRIMLOW_BENCH=OFF >/dev/null
cmake --build "$tree" --target brimlow_fuzzers

mkdir -p "$tree/crashes"
status=0
while read -r target; do
  name=${target#fuzz_}
  corpus="$tree/corpus/$name"  # grows from run to run; the seeds stay untouched
  mkdir -p "$corpus"
  dict=()
  [[ $name == svn_* ]] && dict=(-dict=fuzz/svnxml.dict)
  log="$tree/$target.log"
  if "$tree/fuzz/$target" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
       -print_final_stats=1 "${dict[@]}" -artifact_prefix="$tree/crashes/$target-" \
       "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    printf '%-22s %12s executions, no crash\n' "$target" "$runs"
  else
    printf '%-22s FAILED, see %s\n' "$target" "$log"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*rule broken|.*disagrees)' "$log" | head -5 || true
    status=1
  fi
done <"$tree/fuzz/fuzzers.txt"
exit $status
