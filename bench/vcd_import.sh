#!/usr/bin/env bash
# How fast the VCD reader is next to GTKWave's vcd2fst and to plain reading.
#
# Writes a dump of about 100 MB with 200 signals (150 one-bit signals, 50
# buses of 4 to 64 bits) under /tmp, then in one run measures
#   - our reader (bench_vcd_read: the file into a chart, Release build, as
#     the editor's first import: into memory the process has never used),
#   - vcd2fst converting the same file,
#   - cat FILE > /dev/null,
# each in MB/s, and the memory a change point costs once the chart is built.
# Fails unless our reader is at least three times as fast as vcd2fst.
#
#   bench/vcd_import.sh [SIZE_MB]
#
# With PULSOR_BENCH_VCD naming an existing file, that file is measured
# instead and kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-100}
build="$root/build/vcdrel"

if ! command -v vcd2fst >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "vcd_import: installing gtkwave for vcd2fst" >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends gtkwave >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULSOR_TESTS=OFF -DPULSOR_BENCH=ON >/dev/null
cmake --build "$build" --target bench_vcd_read >/dev/null

work=$(mktemp -d /tmp/pulsor_vcd_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
vcd="$work/bench.vcd"
if [ -n "${PULSOR_BENCH_VCD:-}" ] && [ -f "$PULSOR_BENCH_VCD" ]; then vcd=$PULSOR_BENCH_VCD; fi

if [ "$vcd" = "$work/bench.vcd" ]; then
# The dump: a clock that toggles every step, and on each step about twenty
# other signals with new random values, as a busy simulation writes them.
awk -v target=$((size_mb * 1000000)) '
function code(i) {  # identifier codes as simulators make them: ! " # ... then pairs
  if (i < 94) return sprintf("%c", 33 + i)
  return sprintf("%c%c", 33 + int(i / 94) - 1, 33 + i % 94)
}
function bits(width,   s, k) {  # widths are multiples of 4
  s = ""
  for (k = 0; k < width; k += 4) s = s nibble[int(rand() * 16)]
  sub(/^0+/, "", s)
  return s == "" ? "0" : s
}
BEGIN {
  srand(20240611)
  for (k = 0; k < 16; k++) nibble[k] = (int(k / 8) % 2) (int(k / 4) % 2) (int(k / 2) % 2) (k % 2)
  n = 200; buses = 50
  split("4 8 16 32 64", widths, " ")
  print "$date today $end"
  print "$version bench generator $end"
  print "$timescale\n\t1ps\n$end"
  print "$scope module top $end"
  for (i = 0; i < n; i++) {
    if (i % 40 == 0 && i > 0) print "$upscope $end"
    if (i % 40 == 0) printf "$scope module block%d $end\n", i / 40
    if (i < n - buses) {
      width[i] = 1
      printf "$var wire 1 %s sig%d $end\n", code(i), i
    } else {
      width[i] = widths[1 + i % 5]
      printf "$var wire %d %s bus%d [%d:0] $end\n", width[i], code(i), i, width[i] - 1
    }
  }
  print "$upscope $end\n$upscope $end\n$enddefinitions $end"
  print "#0\n$dumpvars"
  for (i = 0; i < n; i++) print (width[i] == 1 ? "0" code(i) : "b0 " code(i))
  print "$end"
  written = 0; t = 0; clk = 0
  while (written < target) {
    t += 5000; clk = 1 - clk
    line = "#" t "\n" clk code(0) "\n"
    for (j = 0; j < 20; j++) {
      i = 1 + int(rand() * (n - 1))
      if (width[i] == 1) line = line (rand() < 0.5 ? "0" : "1") code(i) "\n"
      else line = line "b" bits(width[i]) " " code(i) "\n"
    }
    printf "%s", line
    written += length(line)
  }
}' > "$vcd"
fi

bytes=$(stat -c %s "$vcd")
mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }')
echo "file: $vcd, $mb MB"

seconds() {  # runs the command three times, prints the best wall time in seconds
  local best="" start end took
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    took=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    best=$(awk -v a="$took" -v b="$best" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$best"
}
rate() { awk -v b="$bytes" -v s="$1" 'BEGIN { printf "%.1f", b / 1e6 / s }'; }

cat "$vcd" >/dev/null  # every contender reads from the page cache
cat_rate=$(rate "$(seconds cat "$vcd")")
fst_rate=$(rate "$(seconds vcd2fst "$vcd" "$work/bench.fst")")

# Our reader: the best of three imports.
csv=$(PULSOR_BENCH_VCD="$vcd" "$build/bench/bench_vcd_read" --benchmark_format=csv 2>/dev/null)
best() {  # best rate, change points and memory per point of one benchmark's repetitions
  printf '%s\n' "$csv" | awk -F, -v name="$1" '
    /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
    index($1, name) && $1 !~ /_(mean|median|stddev|cv)"?$/ {
      r = $col["bytes_per_second"] / 1e6
      if (r > best) { best = r; points = $col["change_points"]; memory = $col["bytes_per_point"] }
    }
    END { printf "%.1f %.0f %.1f", best, points, memory }'
}
read -r cold_rate points per_point <<<"$(best BM_LoadByVCD_Cold)"
read -r fresh_rate _ _ <<<"$(best BM_FreshMemory)"
chart_mb=$(awk -v p="$points" -v h="$per_point" 'BEGIN { printf "%.0f", p * h / 1e6 }')
fill_s=$(awk -v m="$chart_mb" -v r="$fresh_rate" 'BEGIN { printf "%.2f", m / r }')

ratio() { awk -v a="$1" -v b="$fst_rate" 'BEGIN { printf "%.1f", a / b }'; }
printf '%-34s %9s MB/s\n' "cat > /dev/null" "$cat_rate"
printf '%-34s %9s MB/s\n' "vcd2fst" "$fst_rate"
printf '%-34s %9s MB/s  (%sx vcd2fst)\n' "pulsor LoadByVCD, first import" "$cold_rate" "$(ratio "$cold_rate")"
printf '%-34s %9s change points, %s bytes each (%s MB)\n' "chart after import" "$points" "$per_point" "$chart_mb"
printf '%-34s %9s MB/s  (one thread filling the chart alone: %s s)\n' "writing fresh memory" "$fresh_rate" "$fill_s"

if awk -v r="$(ratio "$cold_rate")" 'BEGIN { exit !(r >= 3) }'; then
  echo "PASS: a first import is at least three times as fast as vcd2fst"
else
  echo "FAIL: a first import is less than three times as fast as vcd2fst" >&2
  exit 1
fi
