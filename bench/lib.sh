# Helpers the benchmark scripts share; sourced, not run.

now() { date +%s.%N; }

# The median of the numbers on standard input, one per line.
median() { sort -g | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# "smallest-largest" of the numbers on standard input.
spread() { sort -g | awk 'NR == 1 {min = $1} {max = $1} END {printf "%.3f-%.3f", min, max}'; }

# Runs a command and appends its wall seconds to file $1.
timed() {
  local file=$1 start
  shift
  start=$(now)
  "$@"
  echo "$(now) - $start" | bc >>"$file"
}

# From brimlow-cli's standard error (file $1), appends "self-cpu children-cpu
# self-maxrss-kb" of its --times line to file $2.
times_of() {
  sed -n 's/^times: self-cpu=\([0-9.]*\) children-cpu=\([0-9.]*\) self-maxrss-kb=\([0-9]*\).*/\1 \2 \3/p' "$1" >>"$2"
}

# Per-run ratios of the numbers in file $1 to those in file $2, one per line.
ratios() { paste -d' ' "$1" "$2" | awk '{printf "%.4f\n", $1 / $2}'; }
