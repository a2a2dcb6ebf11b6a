#pragma once
// What the dialogs of the time axis do, without the dialogs: reading the
// jump targets, the From and To fields of the hidden-range dialogs, and the
// grid list of the grid expert. The Qt dialogs fill these in, show the
// message they give and stay open until their input reads.
//
// All times typed or shown are relative to the time origin; the results are
// absolute where the document stores absolute times.

#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

namespace pulsor {

// ---- Jumps ------------------------------------------------------------------------

// "ｼﾞｬﾝﾌﾟ": a time relative to the origin. Gives the absolute target; false
// for a text that is no time (the dialog then shows msg::TimeEntry).
bool ReadJumpTime(const TimeAxis& axis, std::string_view text, double& target);
// "相対時間ｼﾞｬﾝﾌﾟ": a signed amount added to the tracking pointer's time
// (relative to the origin). Gives the absolute target, never before absolute
// time 0; false for a text that is no time (msg::TimeEntry).
bool ReadRelativeJump(const CPlsDoc& doc, std::string_view text, double trackingOffset, double& target);
// Scrolls so the absolute time `target` comes to lie under the tracking
// pointer's x (within the minor tick the left edge is rounded to). Gives
// whether leftTime changed.
bool JumpTo(CPlsDoc& doc, double target, double trackingX);

// ---- Hidden time ranges -----------------------------------------------------------

// The From and To fields of the dialogs that add and change a hidden range.
struct HiddenRangeEntry {
  std::string fromText;
  std::string toText;

  // The fields for range `index` as the list and the change dialog show it.
  static HiddenRangeEntry Of(const TimeAxis& axis, int index);

  // Reads both fields as times relative to the origin. Gives the message to
  // show, empty when both read: msg::StartTimeEntry for From, then
  // msg::EndTimeEntry for To. `from` and `to` hold the range only then.
  std::string Read(double& from, double& to) const;
};

// ---- The grid expert ------------------------------------------------------------

// One grid as the list shows it: the step as typed, and the grid's flags
// and look.
struct GridEntry {
  std::string stepText;
  GridLine grid;
};

// The grid expert works on a copy of the grid list and hands it back on OK.
// The first entry is the main grid; the list never runs empty, since the
// width command, the snap and show commands and the status bar all read the
// main grid.
class GridExpertList {
 public:
  // `proposedStep` is the step a new grid starts with.
  GridExpertList(const std::vector<GridLine>& grids, double proposedStep);

  int size() const { return static_cast<int>(entries_.size()); }
  const GridEntry& entry(int index) const { return entries_[static_cast<size_t>(index)]; }
  GridEntry& entry(int index) { return entries_[static_cast<size_t>(index)]; }

  // Appends a grid of the proposed step, shown, snapping and in the look of
  // a new chart's main grid. Gives its index.
  int Add();
  bool CanRemove() const { return entries_.size() > 1; }
  // False (and nothing removed) for the last grid or an index outside.
  bool Remove(int index);

  struct Result {
    std::vector<GridLine> grids;
    int badIndex = -1;    // the first entry whose step does not read
    std::string message;  // msg::GridWidthEntry then
    bool ok() const { return badIndex < 0; }
  };
  // Reads every step (a time or a frequency, as the width dialog does).
  Result Read() const;

 private:
  std::vector<GridEntry> entries_;
  double proposedStep_;
};

}  // namespace pulsor
