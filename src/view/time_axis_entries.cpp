/*
 * Turns the texts the time-axis dialogs take into document times and back. The jump readers parse
 * through ParseTime and either add the origin or hand the amount to RelativeJumpTarget, and JumpTo
 * then moves leftTime through JumpLeftTime. Hidden ranges are shown as times relative to the
 * origin. The grid expert keeps each typed step beside its grid until Read parses them all in one
 * pass.
 */
#include "view/time_axis_entries.h"

#include "model/messages.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {

// `target` is written only when the text parses; on false it keeps whatever it held.
bool ReadJumpTime(const TimeAxis& axis, std::string_view text, double& target) {
  double offset = 0.0;
  if (!ParseTime(text, offset)) return false;
  target = axis.originTime + offset;
  return true;
}

bool ReadRelativeJump(const CPlsDoc& doc, std::string_view text, double trackingOffset, double& target) {
  double amount = 0.0;
  if (!ParseTime(text, amount)) return false;
  target = RelativeJumpTarget(doc, trackingOffset, amount);
  return true;
}

bool JumpTo(CPlsDoc& doc, double target, double trackingX) {
  double old = doc.timeAxis.leftTime;
  // The target is turned into a pixel x under the current leftTime, so JumpLeftTime can compare it
  // with the tracking x.
  doc.timeAxis.leftTime = JumpLeftTime(doc, TimeToX(doc, target), trackingX);
  return doc.timeAxis.leftTime != old;
}

HiddenRangeEntry HiddenRangeEntry::Of(const TimeAxis& axis, int index) {
  // An index outside the list gives both fields empty.
  if (index < 0 || index >= static_cast<int>(axis.hiddenRanges.size())) return {};
  const HiddenRange& range = axis.hiddenRanges[static_cast<size_t>(index)];
  return {FormatTime(range.start - axis.originTime), FormatTime(range.end - axis.originTime)};
}

std::string HiddenRangeEntry::Read(double& from, double& to) const {
  if (!ParseTime(fromText, from)) return std::string(msg::StartTimeEntry);
  if (!ParseTime(toText, to)) return std::string(msg::EndTimeEntry);
  return {};
}

GridExpertList::GridExpertList(const std::vector<GridLine>& grids, double proposedStep)
    : proposedStep_(proposedStep) {
  for (const GridLine& grid : grids) entries_.push_back({FormatTime(grid.step), grid});
  // An empty grid list still gets one grid of the proposed step, so there is always a main grid.
  if (entries_.empty()) Add();
}

int GridExpertList::Add() {
  GridLine grid;
  grid.step = proposedStep_;
  entries_.push_back({FormatTime(grid.step), grid});
  return size() - 1;
}

bool GridExpertList::Remove(int index) {
  // CanRemove is checked first, so a one-entry list never shrinks, whatever the index.
  if (!CanRemove() || index < 0 || index >= size()) return false;
  entries_.erase(entries_.begin() + index);
  return true;
}

GridExpertList::Result GridExpertList::Read() const {
  Result result;
  for (int i = 0; i < size(); ++i) {
    const GridEntry& entry = entries_[static_cast<size_t>(i)];
    GridLine grid = entry.grid;
    if (!ReadGridStep(entry.stepText, entry.grid.step, grid.step)) {
      // The first bad step ends the read, and the grids read so far are dropped so a caller never
      // takes a partial list.
      result.grids.clear();
      result.badIndex = i;
      result.message = std::string(msg::GridWidthEntry);
      return result;
    }
    result.grids.push_back(grid);
  }
  return result;
}

}  // namespace pulsor
