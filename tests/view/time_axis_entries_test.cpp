/*
 * Tests the time axis text entries: typed jump times read relative to the axis origin, relative
 * jumps from the tracking pointer clamped at zero, and scrolling so a target lands under the
 * pointer. It also covers hidden-range entries shown and read back relative to the origin, and the
 * expert grid list's add, remove and read steps. Each test builds its own axis or document.
 */
#include "view/time_axis_entries.h"

#include <gtest/gtest.h>

#include "model/messages.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

constexpr double kNs = 1000.0;  // ps

TEST(ReadJumpTime, TypedTimesAreRelativeToTheOrigin) {
  TimeAxis axis;
  axis.originTime = 30 * kNs;
  double target = -1;
  ASSERT_TRUE(ReadJumpTime(axis, "10ns", target));
  // Origin 30 ns plus the typed 10 ns gives 40 ns.
  EXPECT_EQ(target, 40 * kNs);
  ASSERT_TRUE(ReadJumpTime(axis, "-5ns", target));
  EXPECT_EQ(target, 25 * kNs);
  // Resetting target to -1 before each bad text shows that a failed read leaves it untouched.
  for (const char* bad : {"", "abc", "+10ns", "10 ns"}) {
    target = -1;
    EXPECT_FALSE(ReadJumpTime(axis, bad, target)) << bad;
    EXPECT_EQ(target, -1) << bad;
  }
}

TEST(ReadRelativeJump, FromTheTrackingPointerNotBeforeZero) {
  CPlsDoc doc;
  doc.timeAxis.originTime = 30 * kNs;
  double target = -1;
  ASSERT_TRUE(ReadRelativeJump(doc, "10ns", 5 * kNs, target));
  // The sum is origin, pointer and offset: 30 + 5 + 10 = 45 ns, and 30 + 5 - 20 = 15 ns.
  EXPECT_EQ(target, 45 * kNs);
  ASSERT_TRUE(ReadRelativeJump(doc, "-20ns", 5 * kNs, target));
  EXPECT_EQ(target, 15 * kNs);
  // 30 + 5 - 50 would be -15 ns, so the target stops at 0.
  ASSERT_TRUE(ReadRelativeJump(doc, "-50ns", 5 * kNs, target));
  EXPECT_EQ(target, 0.0);
  EXPECT_FALSE(ReadRelativeJump(doc, "x", 5 * kNs, target));
}

TEST(JumpTo, TheTargetLandsUnderTheTrackingPointer) {
  CPlsDoc doc;
  // A 10 ns tick spread over 100 pixels gives ten pixels per nanosecond.
  doc.timeAxis.tickSpacing = 100;  // one nanosecond is ten pixels
  doc.timeAxis.tickTime = 10 * kNs;
  doc.timeAxis.tickStep = 0;
  // 100 pixels into the waveform area is 10 ns after the left edge, so the left edge becomes 40 -
  // 10 = 30 ns.
  const double trackingX = WaveLeft(doc) + 100;
  ASSERT_TRUE(JumpTo(doc, 40 * kNs, trackingX));
  EXPECT_EQ(doc.timeAxis.leftTime, 30 * kNs);
  EXPECT_EQ(TimeToX(doc, 40 * kNs), trackingX);
  // A second jump to the same place changes nothing and reports false.
  EXPECT_FALSE(JumpTo(doc, 40 * kNs, trackingX));
  // Off a minor tick, the left edge is rounded down to one.
  ASSERT_TRUE(JumpTo(doc, 43.5 * kNs, trackingX));
  // 43.5 - 10 = 33.5 ns, rounded down to 33 ns.
  EXPECT_EQ(doc.timeAxis.leftTime, 33 * kNs);
  // A target nearer to 0 than the pointer is from the left edge: left edge 0.
  ASSERT_TRUE(JumpTo(doc, 4 * kNs, trackingX));
  // 4 - 10 would be -6 ns.
  EXPECT_EQ(doc.timeAxis.leftTime, 0.0);
}

TEST(HiddenRangeEntry, ShowsAndReadsTimesRelativeToTheOrigin) {
  TimeAxis axis;
  axis.originTime = 10 * kNs;
  axis.hiddenRanges = {{20 * kNs, 35 * kNs}, {50 * kNs, 60 * kNs}};
  HiddenRangeEntry entry = HiddenRangeEntry::Of(axis, 0);
  // The range 20 to 35 ns, less the 10 ns origin, shows as 10 to 25 ns.
  EXPECT_EQ(entry.fromText, "10ns");
  EXPECT_EQ(entry.toText, "25ns");
  EXPECT_EQ(HiddenRangeEntry::Of(axis, 1).toText, "50ns");
  // An index past the last range gives empty texts.
  EXPECT_TRUE(HiddenRangeEntry::Of(axis, 2).fromText.empty());

  double from = 0, to = 0;
  EXPECT_EQ(entry.Read(from, to), "");
  EXPECT_EQ(from, 10 * kNs);
  EXPECT_EQ(to, 25 * kNs);
  // A bad start is reported before the end is looked at; "5 ns" with a space does not read.
  EXPECT_EQ((HiddenRangeEntry{"", "5ns"}).Read(from, to), msg::StartTimeEntry);
  EXPECT_EQ((HiddenRangeEntry{"ten", "x"}).Read(from, to), msg::StartTimeEntry);
  EXPECT_EQ((HiddenRangeEntry{"5ns", "5 ns"}).Read(from, to), msg::EndTimeEntry);

  // Read back and added again, a range lands where it was.
  ASSERT_EQ(entry.Read(from, to), "");
  TimeAxis again;
  again.originTime = axis.originTime;
  ASSERT_TRUE(AddHiddenRange(again, from, to));
  EXPECT_EQ(again.hiddenRanges.front(), axis.hiddenRanges.front());
}

TEST(GridExpertList, AddRemoveAndReadTheSteps) {
  GridLine main;
  // 1e9 / 3 ps has no exact text form.
  main.step = 1e9 / 3;  // no text shows it exactly
  GridLine fine;
  fine.step = 5 * kNs;
  fine.snap = 0;
  fine.color = 0x0000FF;
  fine.style = 1;
  // 500 is the step, in ps, that a newly added grid gets.
  GridExpertList list({main, fine}, 500);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list.entry(0).stepText, FormatTime(main.step));
  EXPECT_EQ(list.entry(1).stepText, "5ns");

  EXPECT_EQ(list.Add(), 2);
  EXPECT_EQ(list.entry(2).stepText, "500ps");
  EXPECT_EQ(list.entry(2).grid.show, 1);
  EXPECT_EQ(list.entry(2).grid.snap, 1);
  EXPECT_EQ(list.entry(2).grid.color, GridLine{}.color);

  list.entry(1).stepText = "100MHz";
  list.entry(2).stepText = "-2ns";
  list.entry(2).grid.show = 0;
  GridExpertList::Result result = list.Read();
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.grids.size(), 3u);
  EXPECT_EQ(result.grids[0], main);  // untouched text: the step exactly as it was
  // "100MHz" is read as its period, 10 ns.
  EXPECT_EQ(result.grids[1].step, 10 * kNs);
  EXPECT_EQ(result.grids[1].color, 0x0000FF);
  EXPECT_EQ(result.grids[1].snap, 0);
  // A negative step is read as its magnitude.
  EXPECT_EQ(result.grids[2].step, 2 * kNs);
  EXPECT_EQ(result.grids[2].show, 0);

  // The first step that does not read is named, with the width message.
  list.entry(1).stepText = "0ns";
  list.entry(2).stepText = "wide";
  result = list.Read();
  EXPECT_FALSE(result.ok());
  // Only index 1 is reported although entry 2 is also bad, and no grids come back on failure.
  EXPECT_EQ(result.badIndex, 1);
  EXPECT_EQ(result.message, msg::GridWidthEntry);
  EXPECT_TRUE(result.grids.empty());

  // The main grid can go (the next becomes main), the last one cannot.
  EXPECT_TRUE(list.Remove(0));
  // The former second entry moves up to index 0.
  EXPECT_EQ(list.entry(0).stepText, "0ns");
  EXPECT_FALSE(list.Remove(5));
  EXPECT_TRUE(list.Remove(1));
  EXPECT_FALSE(list.CanRemove());
  EXPECT_FALSE(list.Remove(0));
  EXPECT_EQ(list.size(), 1);
}

TEST(GridExpertList, AnEmptyListStartsWithOneGrid) {
  GridExpertList list({}, 250);
  ASSERT_EQ(list.size(), 1);
  // The only grid takes the step passed to the constructor.
  EXPECT_EQ(list.entry(0).grid.step, 250);
}

}  // namespace
}  // namespace pulsor
