/*
 * Runs the chart's edit commands against an EditCommandContext. Each command turns the selection
 * into a clamped row range and an origin-relative time range, edits the rows it affects on copies
 * that replace the document's rows only when they changed, and commits once through Finish if
 * anything changed. Cursors and shapes are removed or shifted along with the time they sit on.
 * Copy stores rows, cursors and shapes in a CopyArea relative to the copied block, and paste
 * shifts them back to the target. Each Can* function tells whether its command is offered for the
 * current context.
 */
#include "view/edit/edit_commands.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "document/chart_ops.h"
#include "model/edge_rules.h"
#include "model/range_ops.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

int RowCount(const CPlsDoc& doc) { return static_cast<int>(doc.signals.size()); }

bool IsRow(const CPlsDoc& doc, int row) { return row >= 0 && row < RowCount(doc); }

// The rows a selection covers, sorted and held to the list.
struct RowRange {
  int first = 0;
  // The default 0..-1 is an empty range: Count() is 0 and Contains() is false for every row.
  int last = -1;
  bool Contains(int row) const { return first <= row && row <= last; }
  int Count() const { return last - first + 1; }
};

// An empty selection or an empty chart gives no rows. A time selection over all rows, or the
// allRows flag, gives every row. Otherwise row1 and row2 may come in either order and are clamped
// to the list: in a 4-row chart, rows 5 and -2 become 0..3.
std::optional<RowRange> SelectedRows(const CPlsDoc& doc, const Selection& selection) {
  if (selection.Empty() || RowCount(doc) == 0) return std::nullopt;
  if (selection.kind == SelectionKind::TimeOverAllRows || selection.allRows) return RowRange{0, RowCount(doc) - 1};
  RowRange rows{std::min(selection.row1, selection.row2), std::max(selection.row1, selection.row2)};
  rows.first = std::max(rows.first, 0);
  rows.last = std::min(rows.last, RowCount(doc) - 1);
  // A range wholly outside the list, such as 7..9 in a 4-row chart, clamps to 7..3 and yields no
  // rows.
  if (rows.first > rows.last) return std::nullopt;
  return rows;
}

// The selected time range relative to the origin, start before end.
struct TimeRange {
  double start = 0;
  double end = 0;
  double Length() const { return end - start; }
};

TimeRange SelectedTimes(const Selection& selection) {
  // A zero-width selection gives Length() 0, which several commands treat as no time at all.
  return {std::min(selection.time1, selection.time2), std::max(selection.time1, selection.time2)};
}

bool TakesRangeEdits(int kind) {
  // Every other kind, including clocks, sines and KIND_ROW rows, fails this test and is skipped by
  // the commands that use it.
  return kind == KIND_SIGNAL || kind == KIND_BUS || kind == KIND_CAPACITOR || kind == KIND_PATTERN;
}

bool Finish(EditCommandContext& ctx, bool changed) {
  // A single commit after all edits; a command that changed nothing leaves no commit, and the flag
  // is passed back as the command's result.
  if (changed) ctx.doc.CommitChange();
  return changed;
}

// A context may carry its own area in place of the process-wide one.
CopyArea& AreaOf(EditCommandContext& ctx) { return ctx.copyArea ? *ctx.copyArea : TheCopyArea(); }
const CopyArea& AreaOf(const EditCommandContext& ctx) { return ctx.copyArea ? *ctx.copyArea : TheCopyArea(); }

bool AnyShapeSelected(const CPlsDoc& doc) {
  return std::any_of(doc.comments.begin(), doc.comments.end(), [](const SComment& c) { return c.selected != 0; });
}

// Runs a row operation on a copy of row `index` and puts the copy in place
// only when the operation changed it: a row the operation refuses stays
// shared with the undo history.
template <class Op>
bool EditRow(CPlsDoc& doc, int index, Op op) {
  // The operation must return true only when it changed the copy; a true for an unchanged row
  // still replaces it.
  CSignal row = doc.signals[static_cast<size_t>(index)];
  if (!op(row)) return false;
  doc.signals.replace(static_cast<size_t>(index), std::move(row));
  return true;
}

// The same for edits that tell no change apart: the copy goes back when it
// differs.
template <class Op>
bool EditRowCompared(CPlsDoc& doc, int index, Op op) {
  return EditRow(doc, index, [&](CSignal& row) {
    op(row);
    // The operation's own result is ignored: the copy is compared with the document's row, which
    // still holds the old value at this point.
    return !(row == doc.signals[static_cast<size_t>(index)]);
  });
}

// Passes the bus-value question on and remembers whether the user cancelled
// it: a cancel stops the whole command, not just one row.
class WatchedPrompt : public BusValuePrompt {
 public:
  explicit WatchedPrompt(BusValuePrompt* inner) : inner_(inner) {}
  std::optional<std::string> AskBusValue(const CSignal& row, std::string_view current) override {
    // With no inner prompt every question gets no answer, but that does not count as a cancel.
    // After a cancel, later questions are not passed on at all.
    if (!inner_ || cancelled_) return std::nullopt;
    std::optional<std::string> answer = inner_->AskBusValue(row, current);
    if (!answer) cancelled_ = true;
    return answer;
  }
  bool cancelled() const { return cancelled_; }

 private:
  BusValuePrompt* inner_;
  bool cancelled_ = false;
};

// The kind of the row that decides which values a command offers, or -1 for
// none; `several` is set when a selection of several rows decides instead.
int DecisiveRowKind(const EditCommandContext& ctx, bool& several) {
  several = false;
  const Selection& selection = ctx.selection;
  // Only a selection that names rows decides by row. Any other selection, including a time
  // selection over all rows, falls through to the row under the "here" point.
  if (selection.kind == SelectionKind::TimeOverRows || selection.kind == SelectionKind::WholeRows) {
    std::optional<RowRange> rows = SelectedRows(ctx.doc, selection);
    if (!rows) return -1;
    if (rows->Count() > 1) {
      several = true;
      return -1;
    }
    return ctx.doc.signals[static_cast<size_t>(rows->first)].kind;
  }
  if (ctx.here && IsRow(ctx.doc, ctx.here->row)) return ctx.doc.signals[static_cast<size_t>(ctx.here->row)].kind;
  return -1;
}

// ---- annotations and time ------------------------------------------------------------

// Removing [start, end) (absolute) from rows: a cursor or shape with a corner
// in those rows (every one with `allRows`) goes when a corner time lies
// inside the range; its corner times after the range move left by the
// range's length.
bool AdjustAnnotationsForRemovedTime(CPlsDoc& doc, const RowRange& rows, bool allRows, double start, double end) {
  const double length = end - start;
  const ContentSpan span = RowSpan(doc, rows.first, rows.last);
  auto inside = [&](double t) { return start < t && t < end; };
  bool changed = false;
  auto pull = [&](double& t) {
    if (t < end) return;
    t -= length;
    changed = true;
  };

  auto cursorTouched = [&](const SCursor& c) { return allRows || rows.Contains(c.row1) || rows.Contains(c.row2); };
  changed = RemoveCursorsIf(doc, [&](const SCursor& c) {
              return cursorTouched(c) && (inside(c.time1) || inside(c.time2));
            }) > 0;
  // Runs after the removal, so only surviving annotations are pulled left.
  for (SCursor& cursor : doc.cursors) {
    if (!cursorTouched(cursor)) continue;
    pull(cursor.time1);
    pull(cursor.time2);
  }

  auto shapeTouched = [&](const SComment& c) { return allRows || span.Contains(c.y1) || span.Contains(c.y2); };
  changed = std::erase_if(doc.comments, [&](const SComment& c) {
              return shapeTouched(c) && (inside(c.time1) || inside(c.time2));
            }) > 0 ||
            changed;
  for (SComment& comment : doc.comments) {
    if (!shapeTouched(comment)) continue;
    pull(comment.time1);
    pull(comment.time2);
  }
  return changed;
}

// The cursor-list entry of cursor `index`, shown or hidden.
const SCursorRow* EntryOf(const CPlsDoc& doc, int index) {
  // The visible list is searched before the hidden one, and the first entry that matches wins.
  for (const std::vector<SCursorRow>* list : {&doc.cursorList.rows, &doc.cursorList.hiddenRows}) {
    for (const SCursorRow& row : *list) {
      if (row.cursor == index) return &row;
    }
  }
  return nullptr;
}

// Copies cursor `index` into the area with its entry.
void CopyCursor(const CPlsDoc& doc, int index, SCursor cursor, CopyArea& area) {
  if (const SCursorRow* entry = EntryOf(doc, index)) {
    SCursorRow copy = *entry;
    // The entry is renumbered to the cursor's position in the area. That position must be read
    // before the push below appends the cursor.
    copy.cursor = static_cast<int32_t>(area.cursors.size());
    area.cursorRows.push_back(std::move(copy));
  }
  area.cursors.push_back(std::move(cursor));
}

SComment Unselected(SComment shape) {
  shape.selected = 0;
  return shape;
}

// Adds pasted cursors with their entries; a cursor whose rows are not in the
// chart is left out. Every pasted cursor gets a row in the cursor list.
bool AddPastedCursors(CPlsDoc& doc, const CopyArea& area, int rowShift, double timeShift, int yShift) {
  bool changed = false;
  for (size_t i = 0; i < area.cursors.size(); ++i) {
    SCursor cursor = area.cursors[i];
    cursor.row1 += rowShift;
    cursor.row2 += rowShift;
    if (!IsRow(doc, cursor.row1) || !IsRow(doc, cursor.row2)) continue;
    cursor.time1 += timeShift;
    cursor.time2 += timeShift;
    cursor.labelY = ClampToInt(static_cast<double>(cursor.labelY) + yShift);
    SCursorRow entry;
    auto copied = std::find_if(area.cursorRows.begin(), area.cursorRows.end(),
                               [i](const SCursorRow& row) { return row.cursor == static_cast<int>(i); });
    if (copied != area.cursorRows.end()) entry = *copied;
    entry.cursor = static_cast<int32_t>(doc.cursors.size());
    doc.cursors.push_back(std::move(cursor));
    doc.cursorList.rows.push_back(std::move(entry));
    changed = true;
  }
  return changed;
}

// Shapes are not checked against the rows: every shape in the area is added, and the result is
// true whenever the area holds any.
bool AddPastedShapes(CPlsDoc& doc, const CopyArea& area, double timeShift, int yShift) {
  for (SComment shape : area.shapes) {
    shape.time1 += timeShift;
    shape.time2 += timeShift;
    shape.y1 = ClampToInt(static_cast<double>(shape.y1) + yShift);
    shape.y2 = ClampToInt(static_cast<double>(shape.y2) + yShift);
    doc.comments.push_back(std::move(shape));
  }
  return !area.shapes.empty();
}

// The row whose content span holds y, or -1.
int RowAtContentY(const CPlsDoc& doc, int y) {
  for (int i = 0; i < RowCount(doc); ++i) {
    if (RowSpan(doc, i, i).Contains(y)) return i;
  }
  return -1;
}

// ---- copy ------------------------------------------------------------------------------

void CopyWholeRows(const CPlsDoc& doc, const RowRange& rows, CopyArea& area) {
  // The area is only appended to, so it must be cleared first. Cursors go in only when both rows
  // are in the block, and shapes only when both y values are in its span. Rows and y values become
  // relative to the block's first row and top, while times stay absolute.
  area.content = CopyContent::WholeRows;
  for (int i = rows.first; i <= rows.last; ++i) area.rows.push_back(doc.signals[static_cast<size_t>(i)]);
  const ContentSpan span = RowSpan(doc, rows.first, rows.last);
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    SCursor cursor = doc.cursors[i];
    if (!rows.Contains(cursor.row1) || !rows.Contains(cursor.row2)) continue;
    cursor.row1 -= rows.first;
    cursor.row2 -= rows.first;
    cursor.labelY -= span.top;
    CopyCursor(doc, static_cast<int>(i), std::move(cursor), area);
  }
  for (const SComment& comment : doc.comments) {
    if (!span.Contains(comment.y1) || !span.Contains(comment.y2)) continue;
    SComment shape = Unselected(comment);
    shape.y1 -= span.top;
    shape.y2 -= span.top;
    area.shapes.push_back(std::move(shape));
  }
}

// Rows are cut by CopyRange in origin-relative times, but annotations are picked and shifted in
// absolute times. With origin 100 and a selection of 5..15, the bounds are 105..115, and a cursor
// at 110 is stored as 5. The bounds are inclusive, so a corner exactly on either end is copied.
void CopyTimeRange(EditCommandContext& ctx, const RowRange& rows, bool allRows, const TimeRange& range,
                   CopyArea& area) {
  const CPlsDoc& doc = ctx.doc;
  const EditContext edit = MakeEditContext(doc);
  area.content = CopyContent::TimeRange;
  area.length = range.Length();
  for (int i = rows.first; i <= rows.last; ++i) {
    area.rows.push_back(CopyRange(doc.signals[static_cast<size_t>(i)], edit, range.start, range.end,
                                  ctx.busIncrement));
  }
  const double start = doc.timeAxis.originTime + range.start;
  const double end = doc.timeAxis.originTime + range.end;
  auto within = [&](double t) { return start <= t && t <= end; };
  const ContentSpan span = RowSpan(doc, rows.first, rows.last);
  for (size_t i = 0; i < doc.cursors.size(); ++i) {
    SCursor cursor = doc.cursors[i];
    if (!rows.Contains(cursor.row1) || !rows.Contains(cursor.row2)) continue;
    if (!within(cursor.time1) || !within(cursor.time2)) continue;
    cursor.row1 -= rows.first;
    cursor.row2 -= rows.first;
    cursor.time1 -= start;
    cursor.time2 -= start;
    cursor.labelY -= span.top;
    CopyCursor(doc, static_cast<int>(i), std::move(cursor), area);
  }
  for (const SComment& comment : doc.comments) {
    if (!within(comment.time1) || !within(comment.time2)) continue;
    // Over all rows, a shape is copied at any height as long as its times fit.
    if (!allRows && (!span.Contains(comment.y1) || !span.Contains(comment.y2))) continue;
    SComment shape = Unselected(comment);
    shape.time1 -= start;
    shape.time2 -= start;
    shape.y1 -= span.top;
    shape.y2 -= span.top;
    area.shapes.push_back(std::move(shape));
  }
}

// The selected shapes alone: times from their earliest corner, heights from
// the top of the row the highest of them starts in.
void CopySelectedShapes(const CPlsDoc& doc, CopyArea& area) {
  std::vector<SComment> shapes;
  for (const SComment& comment : doc.comments) {
    if (comment.selected) shapes.push_back(Unselected(comment));
  }
  if (shapes.empty()) return;
  double earliest = shapes.front().time1;
  int highest = shapes.front().y1;
  for (const SComment& shape : shapes) {
    earliest = std::min({earliest, shape.time1, shape.time2});
    highest = std::min({highest, shape.y1, shape.y2});
  }
  const int row = RowAtContentY(doc, highest);
  const int base = row >= 0 ? RowTopContentY(doc, row) : highest;
  for (SComment& shape : shapes) {
    shape.time1 -= earliest;
    shape.time2 -= earliest;
    shape.y1 -= base;
    shape.y2 -= base;
  }
  area.content = CopyContent::Shapes;
  area.shapes = std::move(shapes);
}

// ---- delete ----------------------------------------------------------------------------

// Deletes the selection and the selected shapes without committing.
bool DeleteWithoutCommit(EditCommandContext& ctx) {
  CPlsDoc& doc = ctx.doc;
  // Copied before the clear below, which has to happen whatever the outcome.
  const Selection selection = ctx.selection;
  ctx.selection.Clear();

  const size_t shapesBefore = doc.comments.size();
  // Selected shapes go first, whether or not any rows are selected.
  std::erase_if(doc.comments, [](const SComment& c) { return c.selected != 0; });
  bool changed = doc.comments.size() != shapesBefore;

  std::optional<RowRange> rows = SelectedRows(doc, selection);
  if (!rows) return changed;
  // Whole rows are removed together with their annotations, and no time handling follows.
  if (selection.IsWholeRows()) return RemoveRowsWithAnnotations(doc, rows->first, rows->last) || changed;

  const TimeRange range = SelectedTimes(selection);
  // A zero-width range only removes the selected shapes.
  if (!(range.Length() > 0)) return changed;
  const bool allRows = selection.kind == SelectionKind::TimeOverAllRows;
  // In remove mode the annotations close the gap before the rows are erased. The range is passed
  // in absolute times.
  if (ctx.eraseMode == ERASE_REMOVE) {
    const double origin = doc.timeAxis.originTime;
    changed = AdjustAnnotationsForRemovedTime(doc, *rows, allRows, origin + range.start, origin + range.end) || changed;
  }
  const EditContext edit = MakeEditContext(doc, ctx.prompt);
  for (int i = rows->first; i <= rows->last; ++i) {
    const int kind = doc.signals[static_cast<size_t>(i)].kind;
    // KIND_ROW and clock rows are never erased here; a sine is erased only in remove mode.
    if (kind == KIND_ROW || kind == KIND_CLOCK) continue;
    if (kind == KIND_SINE && ctx.eraseMode != ERASE_REMOVE) continue;
    changed = EditRow(doc, i,
                      [&](CSignal& row) {
                        return EraseRange(row, edit, range.start, range.end, ctx.eraseMode, ctx.busIncrement);
                      }) ||
              changed;
  }
  // Runs whether or not any row changed, so generated clocks still reach the view's right edge
  // after a removal.
  doc.ExtendClocks(ctx.viewRightTime);
  return changed;
}

// ---- attributes --------------------------------------------------------------------------

bool IsEdgeAttribute(StyleAttribute attribute) {
  switch (attribute) {
    case StyleAttribute::Color:
    case StyleAttribute::Slope:
    case StyleAttribute::LineWidth:
    case StyleAttribute::LineStyle:
    case StyleAttribute::Arrow: return true;
    default: return false;
  }
}

// Any attribute that is not an edge attribute maps to Color, so callers pass only edge attributes.
StyleField EdgeField(StyleAttribute attribute) {
  switch (attribute) {
    case StyleAttribute::Slope: return StyleField::EdgeAngle;
    case StyleAttribute::LineWidth: return StyleField::LineWidth;
    case StyleAttribute::LineStyle: return StyleField::LineStyle;
    case StyleAttribute::Arrow: return StyleField::Arrow;
    default: return StyleField::Color;
  }
}

void WriteStyle(RowStyle& style, const StyleChange& change) {
  switch (change.attribute) {
    case StyleAttribute::Color: style.color = change.value; break;
    case StyleAttribute::FontFace: style.fontFace = change.face; break;
    case StyleAttribute::FontSize: style.fontHeight = change.value; break;
    case StyleAttribute::Bold: style.fontWeight = change.value; break;
    case StyleAttribute::Italic: style.italic = change.value; break;
    case StyleAttribute::Slope: style.edgeAngle = change.value; break;
    case StyleAttribute::LineWidth: style.lineWidth = change.value; break;
    case StyleAttribute::LineStyle: style.lineStyle = change.value; break;
    case StyleAttribute::Arrow: style.arrow = change.value; break;
    case StyleAttribute::FitHeight: style.fitHeight = change.value; break;
    case StyleAttribute::SmoothSlow: style.smoothSlow = change.value; break;
  }
}

// Height of a row's name, all lines, in the row's own font.
int NameHeight(const CSignal& row, TextMeasure& measure) {
  const FontSpec font{row.fontFace, row.fontHeight, row.fontWeight, row.italic != 0};
  int height = 0;
  std::string_view rest = row.name;
  for (;;) {
    const size_t end = rest.find("\r\n");
    height += measure.TextHeight(rest.substr(0, end), font);
    if (end == std::string_view::npos) return height;
    rest.remove_prefix(end + 2);
  }
}

// A whole row takes the attribute: its own fields, and for the change-point
// attributes every change point.
void StyleWholeRow(CSignal& row, const StyleChange& change) {
  switch (change.attribute) {
    case StyleAttribute::FontFace: row.fontFace = change.face; return;
    case StyleAttribute::FontSize: row.fontHeight = change.value; return;
    case StyleAttribute::Bold: row.fontWeight = change.value; return;
    case StyleAttribute::Italic: row.italic = change.value; return;
    case StyleAttribute::FitHeight: row.fitHeight = change.value; return;
    case StyleAttribute::SmoothSlow: row.smoothSlow = change.value; return;
    case StyleAttribute::Color: row.color = change.value; break;
    case StyleAttribute::Slope: row.edgeAngle = change.value; break;
    case StyleAttribute::LineWidth: row.lineWidth = change.value; break;
    case StyleAttribute::LineStyle: row.lineStyle = change.value; break;
    case StyleAttribute::Arrow: row.arrow = change.value; break;
  }
  // Only the edge attributes get here; the font and height cases returned above.
  ApplyStyleFieldToRow(row, EdgeField(change.attribute), change.value);
}

// A size change keeps a row that had its automatic height at the new one and
// never leaves a row lower than its name + 12. Hidden rows stay hidden.
// `row` is the edited copy of row `index`, which the document still holds as
// it was.
void KeepRowHeight(const CPlsDoc& doc, int index, CSignal& row, TextMeasure& measure) {
  if (row.rowHeight == 0) return;
  if (row.rowHeight == AutoRowHeight(doc, index, measure)) {
    row.rowHeight = std::max(NameHeight(row, measure), row.fontHeight) + 12;
  }
  row.rowHeight = std::max(row.rowHeight, NameHeight(row, measure) + 12);
}

bool StyleWholeRows(EditCommandContext& ctx, const RowRange& rows, const StyleChange& change) {
  CPlsDoc& doc = ctx.doc;
  bool changed = false;
  std::vector<RowHeightChange> heights;
  for (int i = rows.first; i <= rows.last; ++i) {
    const int oldHeight = doc.signals[static_cast<size_t>(i)].rowHeight;
    // Rows whose styling changed nothing are skipped. Without a text measure the height is left
    // alone.
    if (!EditRowCompared(doc, i, [&](CSignal& row) {
          StyleWholeRow(row, change);
          if (change.attribute == StyleAttribute::FontSize && ctx.measure) KeepRowHeight(doc, i, row, *ctx.measure);
        })) {
      continue;
    }
    // Read back from the document, which now holds the replaced copy.
    const int newHeight = doc.signals[static_cast<size_t>(i)].rowHeight;
    if (newHeight != oldHeight) heights.push_back({i, oldHeight, newHeight});
    changed = true;
  }
  // All height changes are passed at once, old and new height per row, after every row has been
  // styled. An empty list is passed as well.
  MoveAnnotationsWithRows(doc, heights);
  return changed;
}

bool StyleTimeRange(EditCommandContext& ctx, const RowRange& rows, const TimeRange& range, const StyleChange& change) {
  // Attributes that are not edge attributes change nothing over a time range, although
  // ApplyStyleAttribute has already written them to the current style.
  if (!IsEdgeAttribute(change.attribute)) return false;
  CPlsDoc& doc = ctx.doc;
  const EditContext edit = MakeEditContext(doc);
  bool changed = false;
  for (int i = rows.first; i <= rows.last; ++i) {
    const CSignal& current = doc.signals[static_cast<size_t>(i)];
    if (!current.HasWaveform() || current.kind == KIND_CLOCK) continue;
    changed = EditRowCompared(doc, i, [&](CSignal& row) {
                ApplyStyleField(row, edit, range.start, range.end, EdgeField(change.attribute), change.value);
              }) ||
              changed;
  }
  return changed;
}

// Shapes take colour, font and line attributes; slope, arrow, fit height and smooth slow leave
// them unchanged. The result is true only when the shape now differs.
bool StyleShape(SComment& shape, const StyleChange& change) {
  const SComment before = shape;
  switch (change.attribute) {
    case StyleAttribute::Color: shape.color = change.value; break;
    case StyleAttribute::FontFace: shape.fontFace = change.face; break;
    case StyleAttribute::FontSize: shape.fontHeight = change.value; break;
    case StyleAttribute::Bold: shape.fontWeight = change.value; break;
    case StyleAttribute::Italic: shape.italic = change.value; break;
    case StyleAttribute::LineWidth: shape.lineWidth = change.value; break;
    case StyleAttribute::LineStyle: shape.lineStyle = change.value; break;
    default: break;
  }
  return !(shape == before);
}

// Runs a row operation over the rows of a selection: `onRange` for a time
// range, `onRow` for whole rows; rows that `takes` turns down are not even
// copied.
template <class Takes, class OnRange, class OnRow>
bool ForSelectedRows(EditCommandContext& ctx, Takes takes, OnRange onRange, OnRow onRow) {
  CPlsDoc& doc = ctx.doc;
  std::optional<RowRange> rows = SelectedRows(doc, ctx.selection);
  if (!rows) return false;
  const TimeRange range = SelectedTimes(ctx.selection);
  const bool wholeRows = ctx.selection.IsWholeRows();
  bool changed = false;
  for (int i = rows->first; i <= rows->last; ++i) {
    // The row is tested as the document holds it, before any copy is made.
    if (!takes(doc.signals[static_cast<size_t>(i)])) continue;
    changed = EditRow(doc, i, [&](CSignal& row) { return wholeRows ? onRow(row) : onRange(row, range); }) || changed;
  }
  return changed;
}

}  // namespace

HerePoint HereAt(const CPlsDoc& doc, double x, int y) {
  HerePoint here;
  here.row = RowAt(doc, y);
  here.time = TrackingTimeAt(doc, x);
  here.contentY = ContentYAt(doc, y);
  return here;
}

// ---- Logic values -------------------------------------------------------------------

bool SetLogicValue(EditCommandContext& ctx, int value) {
  CPlsDoc& doc = ctx.doc;
  WatchedPrompt prompt(ctx.prompt);
  const EditContext edit = MakeEditContext(doc, &prompt);

  // A right click leaves a time selection of no width at the menu point: it
  // covers no time, so the value goes "here" as without a selection.
  if (ctx.selection.Empty() || (ctx.selection.IsTimeRange() && ctx.selection.Width() == 0)) {
    if (!ctx.here || !IsRow(doc, ctx.here->row)) return false;
    if (!CanSetValue(doc.signals[static_cast<size_t>(ctx.here->row)].kind, value)) return false;
    const double t = ctx.here->time;
    return Finish(ctx, EditRow(doc, ctx.here->row, [&](CSignal& row) {
                    // A bus value "here" steps the segment through the bus-value
                    // dialog.
                    return value == LV_BUS ? StepValue(row, edit, t, ctx.busIncrement)
                                           : SetSegmentValue(row, edit, t, value);
                  }));
  }

  // A cancelled bus value takes back the rows already set.
  const RowList before = doc.signals;
  const double origin = doc.timeAxis.originTime;
  const bool changed = ForSelectedRows(
      ctx, [&](const CSignal& row) { return CanSetValue(row.kind, value) && !prompt.cancelled(); },
      [&](CSignal& row, const TimeRange& range) {
        return SetValue(row, edit, range.start, range.end, value, nullptr, ctx.busIncrement);
      },
      [&](CSignal& row) {
        // A whole row is set from its first to its last change point, converted to origin-relative
        // times. Rows with fewer than two change points are left alone.
        if (row.edges.size() < 2) return false;
        return SetValue(row, edit, row.edges.front().time - origin, row.edges.back().time - origin, value, nullptr,
                        ctx.busIncrement);
      });
  if (prompt.cancelled()) {
    doc.signals = before;
    return false;
  }
  return Finish(ctx, changed);
}

bool CanSetLogicValue(const EditCommandContext& ctx, int value) {
  bool several = false;
  const int kind = DecisiveRowKind(ctx, several);
  // A selection of several rows offers every value. With no deciding row the kind is -1, which
  // matches no case.
  if (several) return true;
  switch (value) {
    case LV_L:
    case LV_H: return kind == KIND_SIGNAL || kind == KIND_BUS || kind == KIND_CAPACITOR || kind == KIND_PATTERN;
    case LV_Z:
    case LV_X: return kind == KIND_SIGNAL || kind == KIND_BUS;
    case LV_ALH:
    case LV_AHL: return kind == KIND_SIGNAL || kind == KIND_CAPACITOR;
    case LV_HL:
    case LV_DLH:
    case LV_DHL:
    case LV_Q1:
    case LV_Q2: return kind == KIND_SIGNAL;
    case LV_BUS: return kind == KIND_BUS;
    default: return false;
  }
}

bool AddChangePointHere(EditCommandContext& ctx, bool invertFollowing) {
  // The selection is cleared even when the command is then refused.
  ctx.selection.Clear();
  if (!CanAddChangePointHere(ctx)) return false;
  CPlsDoc& doc = ctx.doc;
  const EditContext edit = MakeEditContext(doc);
  const double t = ctx.here->time;
  return Finish(ctx, EditRow(doc, ctx.here->row,
                             [&](CSignal& row) { return AddChangePoint(row, edit, t, invertFollowing); }));
}

bool CanAddChangePointHere(const EditCommandContext& ctx) {
  if (!ctx.here || !IsRow(ctx.doc, ctx.here->row)) return false;
  const int kind = ctx.doc.signals[static_cast<size_t>(ctx.here->row)].kind;
  return kind == KIND_SIGNAL || kind == KIND_BUS || kind == KIND_PATTERN;
}

bool InvertSelection(EditCommandContext& ctx) {
  const EditContext edit = MakeEditContext(ctx.doc);
  const double origin = ctx.doc.timeAxis.originTime;
  // Rows without change points are skipped. A whole row is inverted from its first to its last
  // change point.
  const bool changed = ForSelectedRows(
      ctx, [](const CSignal& row) { return TakesRangeEdits(row.kind) && !row.edges.empty(); },
      [&](CSignal& row, const TimeRange& range) { return InvertRange(row, edit, range.start, range.end); },
      [&](CSignal& row) {
        return InvertRange(row, edit, row.edges.front().time - origin, row.edges.back().time - origin);
      });
  return Finish(ctx, changed);
}

bool CanInvert(const EditCommandContext& ctx) { return SelectedRows(ctx.doc, ctx.selection).has_value(); }

// ---- Delete, insert time, masks, duplicates ---------------------------------------------

bool DeleteSelection(EditCommandContext& ctx) { return Finish(ctx, DeleteWithoutCommit(ctx)); }

bool CanDelete(const EditCommandContext& ctx) {
  return SelectedRows(ctx.doc, ctx.selection).has_value() || AnyShapeSelected(ctx.doc);
}

// Works only on a time selection over all rows with positive width. With origin 0 and a selection
// of 10..14, s is 10 and d is 4: a change point at 12 moves to 16, one at 9 stays, and a cursor
// corner at exactly 10 moves to 14.
bool InsertTime(EditCommandContext& ctx) {
  if (!CanInsertTime(ctx)) return false;
  CPlsDoc& doc = ctx.doc;
  const TimeRange range = SelectedTimes(ctx.selection);
  const double s = doc.timeAxis.originTime + range.start;
  const double d = range.Length();
  bool changed = false;

  for (size_t i = 0; i < doc.signals.size(); ++i) {
    const CSignal& row = doc.signals[i];
    if (row.kind == KIND_CLOCK) {
      // A clock is generated, not moved: only an end that follows the chart
      // moves along; one fixed by its settings stays.
      if (row.lengthMode != 0 && row.endTime >= s) {
        doc.signals.Mutable(i).endTime += d;
        changed = true;
      }
      continue;
    }
    if (row.kind == KIND_ROW) continue;
    // The first change point never moves, since the loop below starts at 1; a row with only one
    // change point is left alone.
    const bool edgesMove = row.edges.size() > 1 && row.edges.back().time >= s;
    const bool endMoves = row.kind == KIND_SINE && row.endTime >= s;
    if (!edgesMove && !endMoves) continue;
    // Mutable is reached only for rows that actually move.
    CSignal& target = doc.signals.Mutable(i);
    for (size_t k = 1; k < target.edges.size(); ++k) {
      if (target.edges[k].time >= s) target.edges[k].time += d;
    }
    if (endMoves) target.endTime += d;
    changed = true;
  }

  auto later = [&](double& t) {
    if (t < s) return;
    t += d;
    changed = true;
  };
  for (SCursor& cursor : doc.cursors) {
    later(cursor.time1);
    later(cursor.time2);
  }
  for (SComment& comment : doc.comments) {
    later(comment.time1);
    later(comment.time2);
  }
  doc.ExtendClocks(ctx.viewRightTime);
  return Finish(ctx, changed);
}

bool CanInsertTime(const EditCommandContext& ctx) {
  return ctx.selection.kind == SelectionKind::TimeOverAllRows && ctx.selection.Width() > 0;
}

namespace {

// Runs a mask operation on a stand-in holding only the row's masks, so that
// a row whose masks stay as they are is not cloned.
template <class Op>
bool EditMasks(CPlsDoc& doc, int index, Op op) {
  // The operation sees a blank row that holds only this row's masks, so it may read and change
  // nothing else.
  CSignal masks;
  masks.masks = doc.signals[static_cast<size_t>(index)].masks;
  if (!op(masks)) return false;
  doc.signals.Mutable(static_cast<size_t>(index)).masks = std::move(masks.masks);
  return true;
}

}  // namespace

bool MaskSelection(EditCommandContext& ctx) {
  if (!CanMask(ctx)) return false;
  CPlsDoc& doc = ctx.doc;
  const EditContext edit = MakeEditContext(doc);
  const std::optional<RowRange> rows = SelectedRows(doc, ctx.selection);
  const TimeRange range = SelectedTimes(ctx.selection);
  bool changed = false;
  // CanMask has already found rows, so the optional holds a value here.
  for (int i = rows->first; i <= rows->last; ++i) {
    changed = EditMasks(doc, i, [&](CSignal& row) { return AddMask(row, edit, range.start, range.end); }) || changed;
  }
  return Finish(ctx, changed);
}

bool UnmaskSelection(EditCommandContext& ctx) {
  CPlsDoc& doc = ctx.doc;
  const std::optional<RowRange> rows = SelectedRows(doc, ctx.selection);
  if (!rows) return false;
  const EditContext edit = MakeEditContext(doc);
  const TimeRange range = SelectedTimes(ctx.selection);
  const bool wholeRows = ctx.selection.IsWholeRows();
  bool changed = false;
  for (int i = rows->first; i <= rows->last; ++i) {
    changed = EditMasks(doc, i,
                        [&](CSignal& row) {
                          // A whole-row selection drops every mask; a time selection removes masks
                          // only within its range.
                          return wholeRows ? RemoveAllMasks(row) : RemoveMask(row, edit, range.start, range.end);
                        }) ||
              changed;
  }
  return Finish(ctx, changed);
}

bool CanMask(const EditCommandContext& ctx) {
  return ctx.selection.IsTimeRange() && SelectedRows(ctx.doc, ctx.selection).has_value();
}

bool CanUnmask(const EditCommandContext& ctx) { return SelectedRows(ctx.doc, ctx.selection).has_value(); }

bool RemoveDuplicateEdgesInSelection(EditCommandContext& ctx) {
  const double origin = ctx.doc.timeAxis.originTime;
  const bool changed = ForSelectedRows(
      ctx,
      [](const CSignal& row) { return (TakesRangeEdits(row.kind) || row.kind == KIND_SINE) && row.edges.size() >= 3; },
      [&](CSignal& row, const TimeRange& range) {
        // The range is converted to absolute times here, unlike the range operations above, which
        // take origin-relative times.
        return RemoveDuplicateEdges(row, origin + range.start, origin + range.end);
      },
      [](CSignal& row) { return RemoveDuplicateEdges(row); });
  return Finish(ctx, changed);
}

bool CanRemoveDuplicateEdges(const EditCommandContext& ctx) {
  return SelectedRows(ctx.doc, ctx.selection).has_value();
}

// ---- Copy, cut, paste ------------------------------------------------------------------------

bool CopySelection(EditCommandContext& ctx) {
  CopyArea& area = AreaOf(ctx);
  // Cleared before anything is looked at, so a copy that finds nothing leaves the area empty and
  // loses its previous contents.
  area.Clear();
  const CPlsDoc& doc = ctx.doc;
  const std::optional<RowRange> rows = SelectedRows(doc, ctx.selection);
  if (rows && ctx.selection.IsWholeRows()) {
    CopyWholeRows(doc, *rows, area);
  } else if (rows && ctx.selection.IsTimeRange() && ctx.selection.Width() > 0) {
    CopyTimeRange(ctx, *rows, ctx.selection.kind == SelectionKind::TimeOverAllRows, SelectedTimes(ctx.selection),
                  area);
  } else {
    CopySelectedShapes(doc, area);
  }
  return !area.Empty();
}

bool CutSelection(EditCommandContext& ctx) {
  // The copy's result is not checked; the delete runs either way.
  CopySelection(ctx);
  return Finish(ctx, DeleteWithoutCommit(ctx));
}

bool CanCopy(const EditCommandContext& ctx) { return CanDelete(ctx); }

namespace {

bool PasteWholeRows(EditCommandContext& ctx, const CopyArea& area, const HerePoint& at) {
  CPlsDoc& doc = ctx.doc;
  if (area.rows.empty()) return false;
  // Rows go in at the "here" row, or after the last row. The annotations follow the index the rows
  // actually landed at, with no time shift, since whole rows keep absolute times.
  const int index = InsertRowsWithAnnotations(doc, IsRow(doc, at.row) ? at.row : RowCount(doc), area.rows,
                                              ctx.pasteMode);
  const int top = RowTopContentY(doc, index);
  AddPastedCursors(doc, area, index, 0.0, top);
  AddPastedShapes(doc, area, 0.0, top);
  doc.ExtendClocks(ctx.viewRightTime);
  return true;
}

bool PasteTimeRange(EditCommandContext& ctx, const CopyArea& area, const HerePoint& at) {
  CPlsDoc& doc = ctx.doc;
  if (!IsRow(doc, at.row)) return false;
  // The absolute paste time. Area times count from the copied range's start, so cursors and shapes
  // are shifted by it.
  const double t = doc.timeAxis.originTime + at.time;
  // The length each target row takes, 0 where its fragment does not fit.
  std::vector<double> lengths;
  // Fragments beyond the chart's last row are dropped. A fragment's length is its last change
  // point's time, or 0 when it has none or the target row will not take it.
  for (size_t k = 0; k < area.rows.size() && at.row + k < doc.signals.size(); ++k) {
    const CSignal& fragment = area.rows[k];
    const double length = fragment.edges.empty() ? 0.0 : fragment.edges.back().time;
    const bool takes = CanPasteRange(doc.signals[static_cast<size_t>(at.row) + k], fragment, t, length, ctx.pasteMode);
    lengths.push_back(takes ? length : 0.0);
  }
  // In insert mode the annotations are moved before the fragments go in, by each row's own length.
  if (ctx.pasteMode == PASTE_INSERT) MakeRoomForFragments(doc, at.row, t, lengths);
  bool changed = PasteFragments(doc, at.row, at.time, ctx.pasteMode, area.rows);
  const int top = RowTopContentY(doc, at.row);
  changed = AddPastedCursors(doc, area, at.row, t, top) || changed;
  changed = AddPastedShapes(doc, area, t, top) || changed;
  doc.ExtendClocks(ctx.viewRightTime);
  return changed;
}

}  // namespace

// Each cursor corner moves by its row's fragment length, and each shape corner by the length of
// the row under its y, when the corner lies at or after t. For example, with firstRow 3 and
// lengths {5, 0}, a row-3 corner after t moves by 5, while corners on rows 4 and 6 stay.
void MakeRoomForFragments(CPlsDoc& doc, int firstRow, double t, const std::vector<double>& lengths) {
  auto lengthOf = [&](int row) {
    const int k = row - firstRow;
    return k >= 0 && k < static_cast<int>(lengths.size()) ? lengths[static_cast<size_t>(k)] : 0.0;
  };
  auto later = [&](double& time, double length) {
    if (length > 0 && time >= t) time += length;
  };
  for (SCursor& cursor : doc.cursors) {
    later(cursor.time1, lengthOf(cursor.row1));
    later(cursor.time2, lengthOf(cursor.row2));
  }
  for (SComment& comment : doc.comments) {
    later(comment.time1, lengthOf(RowAtContentY(doc, comment.y1)));
    later(comment.time2, lengthOf(RowAtContentY(doc, comment.y2)));
  }
}

bool Paste(EditCommandContext& ctx, const HerePoint& at) {
  ctx.selection.Clear();
  const CopyArea& area = AreaOf(ctx);
  bool changed = false;
  switch (area.content) {
    case CopyContent::WholeRows: changed = PasteWholeRows(ctx, area, at); break;
    case CopyContent::TimeRange: changed = PasteTimeRange(ctx, area, at); break;
    case CopyContent::Shapes:
      // Shapes alone land at the "here" time made absolute and at the "here" content y.
      changed = AddPastedShapes(ctx.doc, area, ctx.doc.timeAxis.originTime + at.time, at.contentY);
      break;
    case CopyContent::Empty: break;
  }
  return Finish(ctx, changed);
}

bool CanPaste(const EditCommandContext& ctx) { return !AreaOf(ctx).Empty(); }

// ---- Buses ------------------------------------------------------------------------------------

bool CombineSelectionToBus(EditCommandContext& ctx, const std::string& name, int radix, bool bigEndian) {
  if (!CanCombineToBus(ctx)) return false;
  const std::optional<RowRange> rows = SelectedRows(ctx.doc, ctx.selection);
  // The selection is kept when the combine fails and cleared only on success.
  if (!CombineToBus(ctx.doc, rows->first, rows->last, name, radix, bigEndian)) return false;
  ctx.selection.Clear();
  return Finish(ctx, true);
}

bool CanCombineToBus(const EditCommandContext& ctx) {
  if (!ctx.selection.IsWholeRows()) return false;
  const std::optional<RowRange> rows = SelectedRows(ctx.doc, ctx.selection);
  // Two to 64 rows, every one of them a plain signal.
  if (!rows || rows->Count() < 2 || rows->Count() > 64) return false;
  for (int i = rows->first; i <= rows->last; ++i) {
    if (ctx.doc.signals[static_cast<size_t>(i)].kind != KIND_SIGNAL) return false;
  }
  return true;
}

bool SplitSelectedBus(EditCommandContext& ctx, const std::string& baseName, bool bigEndian, int a, int b) {
  if (!CanSplitBus(ctx)) return false;
  if (!SplitBus(ctx.doc, SingleSelectedRow(ctx), baseName, bigEndian, a, b)) return false;
  ctx.selection.Clear();
  return Finish(ctx, true);
}

bool CanSplitBus(const EditCommandContext& ctx) {
  const int row = SingleSelectedRow(ctx);
  return row >= 0 && ctx.doc.signals[static_cast<size_t>(row)].kind == KIND_BUS;
}

// ---- Attributes ----------------------------------------------------------------------------

bool ApplyStyleAttribute(EditCommandContext& ctx, const StyleChange& change) {
  CPlsDoc& doc = ctx.doc;
  const bool shapeSelected = AnyShapeSelected(doc);
  // The current style always takes the change. The default row style takes it only with nothing
  // selected, and not for a font face while a shape is selected. Neither write counts as a change,
  // so they alone commit nothing.
  WriteStyle(doc.currentStyle, change);
  if (ctx.selection.Empty() && (change.attribute != StyleAttribute::FontFace || !shapeSelected)) {
    WriteStyle(doc.defaultRowStyle, change);
  }

  bool changed = false;
  if (const std::optional<RowRange> rows = SelectedRows(doc, ctx.selection)) {
    if (ctx.selection.IsWholeRows()) {
      changed = StyleWholeRows(ctx, *rows, change);
    } else {
      changed = StyleTimeRange(ctx, *rows, SelectedTimes(ctx.selection), change);
    }
  }
  for (SComment& comment : doc.comments) {
    if (comment.selected) changed = StyleShape(comment, change) || changed;
  }
  return Finish(ctx, changed);
}

bool ToggleFitHeight(EditCommandContext& ctx) {
  // The new value is the opposite of the current style's, not of any selected row's.
  return ApplyStyleAttribute(ctx, {StyleAttribute::FitHeight, ctx.doc.currentStyle.fitHeight ? 0 : 1, {}});
}

bool ToggleSmoothSlow(EditCommandContext& ctx) {
  return ApplyStyleAttribute(ctx, {StyleAttribute::SmoothSlow, ctx.doc.currentStyle.smoothSlow ? 0 : 1, {}});
}

bool ApplyValueLineStyles(EditCommandContext& ctx) {
  CPlsDoc& doc = ctx.doc;
  const std::optional<RowRange> rows = SelectedRows(doc, ctx.selection);
  if (!rows) return false;
  const double origin = doc.timeAxis.originTime;
  const TimeRange range = SelectedTimes(ctx.selection);
  const bool wholeRows = ctx.selection.IsWholeRows();
  bool changed = false;
  for (int i = rows->first; i <= rows->last; ++i) {
    // Clocks take their style from the row whenever they are generated, and
    // a sine's values are no logic values.
    if (!TakesRangeEdits(doc.signals[static_cast<size_t>(i)].kind)) continue;
    changed = EditRowCompared(doc, i, [&](CSignal& row) {
                for (SEdge& edge : row.edges) {
                  // Over a time range, only change points in [start, end) in absolute times take
                  // the styles.
                  if (!wholeRows && (edge.time < origin + range.start || edge.time >= origin + range.end)) continue;
                  edges::TakeValueStyle(edge, doc.ValueLineStyles);
                }
              }) ||
              changed;
  }
  return Finish(ctx, changed);
}

bool CanApplyValueLineStyles(const EditCommandContext& ctx) { return SelectedRows(ctx.doc, ctx.selection).has_value(); }

// ---- Other commands --------------------------------------------------------------------------

bool SelectAll(EditCommandContext& ctx) { return StartSelection(ctx.selection, ctx.doc, kRegionCorner, 0, 0); }

int SingleSelectedRow(const EditCommandContext& ctx) {
  // Anything but a whole-row selection of exactly one row gives -1.
  if (!ctx.selection.IsWholeRows()) return -1;
  const std::optional<RowRange> rows = SelectedRows(ctx.doc, ctx.selection);
  return rows && rows->Count() == 1 ? rows->first : -1;
}

bool SetRowStyleAsDefault(EditCommandContext& ctx) {
  const std::optional<RowRange> rows = SelectedRows(ctx.doc, ctx.selection);
  if (!rows) return false;
  // The first selected row decides. The default changes without a commit, and the result tells
  // whether it differed.
  const CSignal& row = ctx.doc.signals[static_cast<size_t>(rows->first)];
  RowStyle style;
  style.fontFace = row.fontFace;
  style.fontHeight = row.fontHeight;
  style.fontWeight = row.fontWeight;
  style.italic = row.italic;
  style.color = row.color;
  style.edgeAngle = row.edgeAngle;
  style.lineWidth = row.lineWidth;
  style.lineStyle = row.lineStyle;
  style.arrow = row.arrow;
  style.fitHeight = row.fitHeight;
  style.smoothSlow = row.smoothSlow;
  const bool changed = !(style == ctx.doc.defaultRowStyle);
  ctx.doc.defaultRowStyle = std::move(style);
  return changed;
}

bool CanSetRowStyleAsDefault(const EditCommandContext& ctx) { return SelectedRows(ctx.doc, ctx.selection).has_value(); }

bool ToggleQuickUpdate(EditCommandContext& ctx) {
  if (!CanToggleQuickUpdate(ctx)) return false;
  // Reached only after CanToggleQuickUpdate has found a single selected row.
  CSignal& row = ctx.doc.signals.Mutable(static_cast<size_t>(SingleSelectedRow(ctx)));
  row.quickUpdate = row.quickUpdate ? 0 : 1;
  return Finish(ctx, true);
}

bool CanToggleQuickUpdate(const EditCommandContext& ctx) {
  const int index = SingleSelectedRow(ctx);
  if (index < 0) return false;
  const CSignal& row = ctx.doc.signals[static_cast<size_t>(index)];
  // Only signal and bus rows that have an expression.
  return !row.expression.empty() && (row.kind == KIND_SIGNAL || row.kind == KIND_BUS);
}

bool IsQuickUpdateChecked(const EditCommandContext& ctx) {
  const int index = SingleSelectedRow(ctx);
  return index >= 0 && ctx.doc.signals[static_cast<size_t>(index)].quickUpdate != 0;
}

int InsertSignalIndex(const EditCommandContext& ctx) {
  // New rows go at the "here" row, or after the last row when there is none.
  return ctx.here && IsRow(ctx.doc, ctx.here->row) ? ctx.here->row : RowCount(ctx.doc);
}

}  // namespace pulsor
