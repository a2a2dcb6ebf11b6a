#include "view/input/selection.h"

#include <algorithm>
#include <cmath>

#include "view/geometry.h"

namespace pulsor {

namespace {

int LastRow(const CPlsDoc& doc) { return static_cast<int>(doc.signals.size()) - 1; }

// The row under y for a drag: below the last row reads as the last row.
int RowUnder(const CPlsDoc& doc, int y) {
  int row = RowAt(doc, y);
  if (row < 0) row = LastRow(doc);
  return std::clamp(row, 0, LastRow(doc));
}

// The snapped time at x, never before absolute time 0: a negative origin
// offset must not let a selection reach into time that holds no waveform.
double SelectedTimeAt(const CPlsDoc& doc, int x) {
  double snappedX = x;
  return std::max(TrackingTimeAt(doc, snappedX), -doc.timeAxis.originTime);
}

// A press at a time after the row's last change point is where a waveform
// gets extended, not selected. Rows without their own change points to
// extend (time-scale rows, sines) can be selected anywhere.
bool SelectableAt(const CSignal& row, double t) {
  if (row.kind == KIND_ROW || row.kind == KIND_SINE) return true;
  return !row.edges.empty() && t <= row.edges.back().time;
}

}  // namespace

double Selection::Width() const { return IsTimeRange() ? std::fabs(time2 - time1) : 0.0; }

SelectionArea Selection::Area() const {
  SelectionArea area;
  area.kind = kind;
  area.row1 = row1;
  area.row2 = row2;
  area.time1 = time1;
  area.time2 = time2;
  return area;
}

double TrackingTimeAt(const CPlsDoc& doc, double& x) {
  x = std::clamp<double>(x, WaveLeft(doc), doc.viewWidth);
  return SnapX(doc, x);
}

bool StartSelection(Selection& selection, const CPlsDoc& doc, int region, int x, int y) {
  selection.Clear();
  switch (region) {
    case kRegionCorner:
      if (doc.signals.empty()) return false;
      selection.kind = SelectionKind::WholeRows;
      selection.allRows = true;
      selection.row1 = 0;
      selection.row2 = LastRow(doc);
      return true;
    case kRegionRuler:
      selection.kind = SelectionKind::TimeOverAllRows;
      selection.time1 = selection.time2 = SelectedTimeAt(doc, x);
      selection.row1 = 0;
      selection.row2 = std::max(LastRow(doc), 0);
      return true;
    case kRegionColumns: {
      const int row = RowAt(doc, y);
      if (row < 0) return false;
      selection.kind = SelectionKind::WholeRows;
      selection.row1 = selection.row2 = row;
      return true;
    }
    case kRegionWaveform: {
      const int row = RowAt(doc, y);
      if (row < 0) return false;
      const double t = SelectedTimeAt(doc, x);
      if (!SelectableAt(doc.signals[static_cast<size_t>(row)], t + doc.timeAxis.originTime)) return false;
      selection.kind = SelectionKind::TimeOverRows;
      selection.time1 = selection.time2 = t;
      selection.row1 = selection.row2 = row;
      return true;
    }
    default:
      return false;
  }
}

bool FollowSelection(Selection& selection, const CPlsDoc& doc, int x, int y) {
  const Selection before = selection;
  switch (selection.kind) {
    case SelectionKind::TimeOverRows:
      if (doc.signals.empty()) return false;
      selection.row2 = RowUnder(doc, y);
      selection.time2 = SelectedTimeAt(doc, x);
      break;
    case SelectionKind::TimeOverAllRows:
      selection.time2 = SelectedTimeAt(doc, x);
      break;
    case SelectionKind::WholeRows:
      if (selection.allRows || doc.signals.empty()) return false;
      selection.row2 = RowUnder(doc, y);
      break;
    case SelectionKind::None:
      return false;
  }
  return selection.row2 != before.row2 || selection.time2 != before.time2;
}

bool FinishSelection(Selection& selection) {
  if (!selection.IsTimeRange() || selection.time1 != selection.time2) return false;
  selection.Clear();
  return true;
}

void KeepSelectionInRows(Selection& selection, const CPlsDoc& doc) {
  if (selection.Empty()) return;
  if (doc.signals.empty()) {
    // A time range over all rows still names a time range without rows.
    if (selection.kind != SelectionKind::TimeOverAllRows) selection.Clear();
    selection.row1 = selection.row2 = 0;
    return;
  }
  if (selection.allRows) {
    selection.row1 = 0;
    selection.row2 = LastRow(doc);
    return;
  }
  selection.row1 = std::clamp(selection.row1, 0, LastRow(doc));
  selection.row2 = std::clamp(selection.row2, 0, LastRow(doc));
}

}  // namespace pulsor
