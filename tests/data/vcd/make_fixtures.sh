#!/usr/bin/env bash
# Writes the simulator fixtures of this folder again from their sources:
# counter_iverilog.vcd with Icarus Verilog, stdlogic_ghdl.vcd with GHDL.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
iverilog -o counter.vvp "$here/counter.v"
vvp -n counter.vvp >/dev/null
cp counter_iverilog.vcd "$here/"

ghdl -a --std=08 "$here/stdlogic.vhd"
ghdl -e --std=08 stdlogic_tb
ghdl -r --std=08 stdlogic_tb --vcd=stdlogic_ghdl.vcd --stop-time=120ns >/dev/null
cp stdlogic_ghdl.vcd "$here/"
