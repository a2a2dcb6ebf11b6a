#!/usr/bin/env bash
# One repaint of the editor's chart window with a large import, under Xvfb:
# at the zoom the import leaves, fitted to the whole chart, and scrolling.
#
#   bench/editor_repaint.sh VCD
#
# bench/vcd_import.sh describes (and can keep) dumps of the shapes it knows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/vcdrel"

if ! command -v xvfb-run >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "editor_repaint: installing xvfb" >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULSOR_TESTS=OFF -DPULSOR_BENCH=ON >/dev/null
cmake --build "$build" --target bench_editor_repaint >/dev/null

vcd=${1:?usage: bench/editor_repaint.sh VCD}
echo "dump: $vcd ($(du -m "$vcd" | cut -f1) MB)"
PULSOR_BENCH_VCD="$vcd" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1400x24" \
  "$build/bench/bench_editor_repaint" --benchmark_counters_tabular=true
