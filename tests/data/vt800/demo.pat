MainPattern
{
  NOP { V { P1=1; P2=0; } W  { BUS = TS1; }}  # first vector
  NOP { V { BUS=hz; } }
  IDXI 1 { V { P1=0; P2=1; } }
  EXIT { V { P1=x; } }
  NOP { V { P1=1; } }
}
