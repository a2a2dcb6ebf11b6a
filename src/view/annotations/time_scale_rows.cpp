/*
 * Builds time-scale rows and edits the ruler band's units through a single routine,
 * TimeScaleOptions::Apply, whose result is read from a CSignal's period, ioLabel and lengthMode.
 * RulerAsRow copies the ruler's units into a temporary row, so the same options can read them and
 * hand them back to the axis. MakeTimeScaleRow only builds a row, while AddTimeScaleRow also
 * inserts it and commits.
 */
#include "view/annotations/time_scale_rows.h"

#include <vector>

#include "model/time_value.h"
#include "view/annotations/annotation_moves.h"

namespace pulsor {

namespace {

// The ruler band's units held the way a time-scale row holds its own, so the
// row dialogs' scale reading serves both.
CSignal RulerAsRow(const TimeAxis& axis) {
  CSignal row;
  row.kind = KIND_ROW;
  row.name = TimeScaleRowName;
  row.period = axis.scaleUnitWidth;
  row.ioLabel = axis.scaleUnitText;
  row.lengthMode = axis.scaleUnitMode;
  return row;
}

}  // namespace

TimeScaleOptions TimeScaleOptionsOfRuler(const TimeAxis& axis) { return TimeScaleOptions::FromSignal(RulerAsRow(axis)); }

std::string MakeTimeScaleRow(const CPlsDoc& doc, const TimeScaleOptions& options, CSignal& row) {
  SignalParams params;
  params.kind = KIND_ROW;
  params.name = TimeScaleRowName;
  params.SetStyle(doc.defaultRowStyle);
  CSignal made = MakeSignal(params);
  // A new row is a time ruler until the options say otherwise.
  made.period = 0;
  made.ioLabel.clear();
  made.lengthMode = 0;
  // The row is handed out only when Apply gives no message, so on failure the caller's row is left
  // as it was.
  std::string message = options.Apply(made);
  if (message.empty()) row = std::move(made);
  return message;
}

std::string AddTimeScaleRow(CPlsDoc& doc, const TimeScaleOptions& options, int at, int pasteMode, int* index) {
  CSignal row;
  std::string message = MakeTimeScaleRow(doc, options, row);
  if (!message.empty()) return message;
  // The insert position comes back from InsertRowsWithAnnotations, and a commit follows only once
  // the row is in.
  const int where = InsertRowsWithAnnotations(doc, at, std::vector<CSignal>{std::move(row)}, pasteMode);
  if (index) *index = where;
  doc.CommitChange();
  return {};
}

RulerUnitsEntry RulerUnitsEntry::Of(const TimeAxis& axis) {
  RulerUnitsEntry entry;
  // A width of 0 or less is read as a plain time ruler, and the width, name and position fields
  // then stay at their defaults.
  entry.custom = axis.scaleUnitWidth > 0;
  if (entry.custom) {
    entry.widthText = FormatTime(axis.scaleUnitWidth);
    entry.unitName = axis.scaleUnitText;
    entry.unitPosition = axis.scaleUnitMode;
  }
  return entry;
}

std::string RulerUnitsEntry::Apply(TimeAxis& axis) const {
  TimeScaleOptions options;
  options.kind = custom ? TimeScaleOptions::Kind::Custom : TimeScaleOptions::Kind::Time;
  options.widthText = widthText;
  options.unitName = unitName;
  options.unitPosition = unitPosition;
  // Apply works on a copy of the axis units, so a message leaves the axis as it was.
  CSignal units = RulerAsRow(axis);
  std::string message = options.Apply(units);
  if (!message.empty()) return message;
  // The width is stored in both cases; the unit name and position only with custom, so a plain
  // ruler keeps its previous text and mode.
  axis.scaleUnitWidth = units.period;
  if (custom) {
    axis.scaleUnitText = units.ioLabel;
    axis.scaleUnitMode = units.lengthMode;
  }
  return {};
}

}  // namespace pulsor
