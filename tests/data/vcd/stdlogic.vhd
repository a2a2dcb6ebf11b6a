-- A counter and one std_logic line that walks through the nine values.
--
-- Known values: clk starts at '0' and toggles every 5 ns (rises at 5, 15,
-- 25, ... ns). rst is '1' until 23 ns. count is "UUUUUUUU" until the first
-- rise at 5 ns, 0 while rst is '1', and from the rise at 25 ns on it becomes
-- k + 1 at 25 + 10k ns. line_s is 'U' until 10 ns, then 'H' at 10 ns, 'L' at
-- 20 ns, 'W' at 30 ns, '-' at 40 ns, '1' at 50 ns, '0' at 60 ns, 'Z' at 70 ns
-- and 'X' at 80 ns. The run stops at 120 ns.
--
-- Regenerate stdlogic_ghdl.vcd with tests/data/vcd/make_fixtures.sh.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity stdlogic_tb is
end entity;

architecture sim of stdlogic_tb is
  signal clk : std_logic := '0';
  signal rst : std_logic := '1';
  signal count : std_logic_vector(7 downto 0);
  signal line_s : std_logic;
begin
  clk <= not clk after 5 ns;
  rst <= '0' after 23 ns;

  counting : process (clk)
  begin
    if rising_edge(clk) then
      if rst = '1' then
        count <= (others => '0');
      else
        count <= std_logic_vector(unsigned(count) + 1);
      end if;
    end if;
  end process;

  line_s <= 'H' after 10 ns, 'L' after 20 ns, 'W' after 30 ns, '-' after 40 ns,
            '1' after 50 ns, '0' after 60 ns, 'Z' after 70 ns, 'X' after 80 ns;
end architecture;
