#!/usr/bin/env bash
# What `pulsor dump` holds in memory beside the chart it prints.
#
# Writes a VCD of one clock toggling POINTS times (default 10 000 000),
# converts it to a chart, then measures with /usr/bin/time, in one run:
#   - `pulsor convert dump.vcd copy.pzt`: reading the file and holding the
#     chart (what any command must hold), and
#   - `pulsor dump chart.pzt > /dev/null`: the same, plus printing the JSON,
# and reports both peak resident sizes, the JSON's size and the difference.
#
# Fails when the dump needs more than 64 MB beyond the conversion: the JSON
# must go out as it is made, not be built as one string first (for ten
# million change points that string alone is several hundred megabytes).
#
#   bench/dump_memory.sh [POINTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
points=${1:-10000000}
build="$root/build/vcdrel"  # the Release tree of bench/vcd_import.sh

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULSOR_TESTS=OFF >/dev/null
cmake --build "$build" --target pulsor >/dev/null
pulsor="$build/pulsor"

work=$(mktemp -d /tmp/pulsor_dump_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

awk -v n="$points" 'BEGIN {
  print "$timescale 1ns $end"
  print "$scope module top $end"
  print "$var wire 1 ! clk $end"
  print "$upscope $end"
  print "$enddefinitions $end"
  for (i = 0; i < n; i++) printf "#%d\n%d!\n", i * 5, i % 2
}' > "$work/dump.vcd"
"$pulsor" convert "$work/dump.vcd" "$work/chart.pzt" >/dev/null

peak() {  # peak resident kilobytes of a command, its output to $work/out
  /usr/bin/time -f %M -o "$work/time" "$@" > "$work/out"
  cat "$work/time"
}
convert_kb=$(peak "$pulsor" convert "$work/chart.pzt" "$work/copy.pzt")
dump_kb=$(peak "$pulsor" dump "$work/chart.pzt")
json_mb=$(( $(stat -c %s "$work/out") / 1000000 ))
extra_mb=$(( (dump_kb - convert_kb) / 1000 ))

printf 'change points   %d\n' "$points"
printf 'convert         %d MB peak\n' $((convert_kb / 1000))
printf 'dump            %d MB peak (JSON %d MB)\n' $((dump_kb / 1000)) "$json_mb"
printf 'dump - convert  %d MB\n' "$extra_mb"
if [ "$extra_mb" -gt 64 ]; then
  echo "dump_memory: FAIL: the dump holds $extra_mb MB beyond the chart (at most 64)" >&2
  exit 1
fi
echo "dump_memory: ok"
