// An 8-bit counter with an asynchronous reset, a 72-bit register and a
// submodule whose ports share their nets with the bench (Icarus writes those
// with one identifier code).
//
// Known values: the clock starts low and toggles every 5 ns, so it rises at
// 5, 15, 25, ... ns. Reset is high until 23 ns; from the rise at 25 ns on the
// count is 1, 2, 3, ... : at 25 + 10k ns it becomes k + 1. The wide register
// holds 0 until 63 ns and then A5 followed by 56 zero bits and a one.
// The simulation ends at 163 ns.
//
// Regenerate counter_iverilog.vcd with tests/data/vcd/make_fixtures.sh.
`timescale 1ns/1ps

module counter(input clk, input rst, output reg [7:0] count);
  always @(posedge clk or posedge rst)
    if (rst) count <= 8'd0;
    else count <= count + 8'd1;
endmodule

module tb;
  reg clk = 1'b0;
  reg rst = 1'b1;
  reg [71:0] wide = 72'h0;
  wire [7:0] count;

  counter dut(.clk(clk), .rst(rst), .count(count));

  always #5 clk = ~clk;

  initial begin
    $dumpfile("counter_iverilog.vcd");
    $dumpvars(0, tb);
    #23 rst = 1'b0;
    #40 wide = 72'hA5_0000_0000_0000_0001;
    #100 $finish;
  end
endmodule
