#!/usr/bin/env bash
# How fast the VCD reader is next to GTKWave's vcd2fst, and what the chart it
# builds costs in memory, on dumps of three shapes.
#
# For each shape a dump of about SIZE_MB (default 100) is written under /tmp:
#   mixed   200 signals: a clock, 149 one-bit signals and 50 buses of 4 to 64
#           bits; each step the clock and about twenty others change.
#   onebit  200 one-bit signals only, the same pace: the most change points
#           a file of that size can hold.
#   xz      a clock, 99 one-bit signals and 100 buses of 8, 16 and 32 bits,
#           with x and z among the values (whole values and single digits).
# Then in one run it measures
#   - our reader (bench_vcd_read: the file into a chart, Release build, as
#     the editor's first import: into memory the process has never used),
#   - vcd2fst converting the same file,
#   - cat FILE > /dev/null,
# each in MB/s, and what the chart holds once it is built: the change points,
# the memory each costs, and how much of that is the text of bus values (each
# distinct text counted once, with its 16-byte header).
#
# Fails unless, on every shape, our reader is at least five times as fast as
# vcd2fst and the chart holds at most 16 bytes per change point beyond the
# texts of its bus values.
#
#   bench/vcd_import.sh [SIZE_MB] [SHAPE...]
#
# With PULSOR_BENCH_VCD naming an existing file, that file is measured
# instead (as one shape, "file") and kept.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size_mb=${1:-100}
shift || true
shapes=("$@")
if [ ${#shapes[@]} -eq 0 ]; then shapes=(mixed onebit xz); fi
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

# Writes a dump of the given shape, about size_mb large, to stdout.
generate() {
  awk -v target=$((size_mb * 1000000)) -v shape="$1" '
function code(i) {  # identifier codes as simulators make them: ! " # ... then pairs
  if (i < 94) return sprintf("%c", 33 + i)
  return sprintf("%c%c", 33 + int(i / 94) - 1, 33 + i % 94)
}
function bits(width,   s, k) {  # widths are multiples of 4; leading zeros left out
  s = ""
  for (k = 0; k < width; k += 4) s = s nibble[int(rand() * 16)]
  sub(/^0+/, "", s)
  return s == "" ? "0" : s
}
function xzbits(width,   s, k, r) {  # now and then unknown or floating, whole or in part
  r = rand()
  if (r < 0.05) return "x"
  if (r < 0.10) return "z"
  s = bits(width)
  if (r < 0.25) s = substr(s, 1, length(s) - 1) (rand() < 0.5 ? "x" : "z")
  return s
}
BEGIN {
  srand(20240611)
  for (k = 0; k < 16; k++) nibble[k] = (int(k / 8) % 2) (int(k / 4) % 2) (int(k / 2) % 2) (k % 2)
  n = 200
  buses = shape == "onebit" ? 0 : shape == "xz" ? 100 : 50
  if (shape == "xz") split("8 16 32", widths, " ")
  else split("4 8 16 32 64", widths, " ")
  nwidths = shape == "xz" ? 3 : 5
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
      width[i] = widths[1 + i % nwidths]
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
      if (width[i] == 1) {
        r = rand()
        v = shape == "xz" && r < 0.1 ? (r < 0.05 ? "x" : "z") : (r < 0.55 ? "0" : "1")
        line = line v code(i) "\n"
      } else {
        line = line "b" (shape == "xz" ? xzbits(width[i]) : bits(width[i])) " " code(i) "\n"
      }
    }
    printf "%s", line
    written += length(line)
  }
}'
}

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

if [ -n "${PULSOR_BENCH_VCD:-}" ] && [ -f "$PULSOR_BENCH_VCD" ]; then shapes=(file); fi

failed=0
report=()
for shape in "${shapes[@]}"; do
  vcd="$work/$shape.vcd"
  if [ "$shape" = file ]; then vcd=$PULSOR_BENCH_VCD; else generate "$shape" > "$vcd"; fi
  bytes=$(stat -c %s "$vcd")
  rate() { awk -v b="$bytes" -v s="$1" 'BEGIN { printf "%.1f", b / 1e6 / s }'; }

  cat "$vcd" >/dev/null  # every contender reads from the page cache
  cat_rate=$(rate "$(seconds cat "$vcd")")
  fst_rate=$(rate "$(seconds vcd2fst "$vcd" "$work/bench.fst")")
  rm -f "$work/bench.fst"

  # Our reader: the best of three imports.
  csv=$(PULSOR_BENCH_VCD="$vcd" "$build/bench/bench_vcd_read" --benchmark_filter=BM_LoadByVCD_Cold \
        --benchmark_format=csv 2>/dev/null)
  read -r our_rate points per_point text_per_point <<<"$(printf '%s\n' "$csv" | awk -F, '
    /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; next }
    $1 !~ /_(mean|median|stddev|cv)"?$/ {
      r = $col["bytes_per_second"] / 1e6
      if (r > best) { best = r; points = $col["change_points"]; memory = $col["bytes_per_point"]; text = $col["text_bytes_per_point"] }
    }
    END { printf "%.1f %.0f %.4f %.4f", best, points, memory, text }')"
  ratio=$(awk -v a="$our_rate" -v b="$fst_rate" 'BEGIN { printf "%.1f", a / b }')
  chart_mb=$(awk -v p="$points" -v h="$per_point" 'BEGIN { printf "%.0f", p * h / 1e6 }')
  # Both counts to the tenth of a byte shown, the difference taken before
  # rounding.
  beyond=$(awk -v a="$per_point" -v t="$text_per_point" 'BEGIN { printf "%.1f", a - t }')
  per_point=$(awk -v a="$per_point" 'BEGIN { printf "%.1f", a }')
  text_per_point=$(awk -v a="$text_per_point" 'BEGIN { printf "%.1f", a }')

  echo "== $shape: $(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1e6 }') MB"
  printf '  %-30s %9s MB/s\n' "cat > /dev/null" "$cat_rate"
  printf '  %-30s %9s MB/s\n' "vcd2fst" "$fst_rate"
  printf '  %-30s %9s MB/s  (%sx vcd2fst)\n' "pulsor LoadByVCD, first import" "$our_rate" "$ratio"
  printf '  %-30s %9s change points, %s bytes each (%s MB, %sx the file), of which %s bytes of bus texts and %s beyond them\n' \
    "chart after import" "$points" "$per_point" "$chart_mb" \
    "$(awk -v c="$chart_mb" -v b="$bytes" 'BEGIN { printf "%.1f", c * 1e6 / b }')" "$text_per_point" "$beyond"
  if ! awk -v r="$ratio" 'BEGIN { exit !(r >= 5) }'; then
    report+=("FAIL: $shape: a first import is less than five times as fast as vcd2fst (${ratio}x)")
    failed=1
  fi
  if ! awk -v b="$beyond" 'BEGIN { exit !(b <= 16) }'; then
    report+=("FAIL: $shape: the chart holds $beyond bytes per change point beyond its bus texts (more than 16)")
    failed=1
  fi
  [ "$shape" = file ] || rm -f "$vcd"
done

if [ $failed -eq 0 ]; then
  echo "PASS: on every shape a first import is at least five times as fast as vcd2fst, and the chart holds at most 16 bytes per change point beyond its bus texts"
else
  printf '%s\n' "${report[@]}" >&2
  exit 1
fi
