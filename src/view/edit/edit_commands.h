#pragma once
// The edit commands of the chart window: logic values, change points,
// inverting, deleting, inserting time, masks, duplicate change points, copy,
// cut and paste, bus combining and splitting, the attribute tool bars, select
// all, the row defaults and quick update.
//
// Each command reads the view's selection, or, when it acts "here", the row
// and snapped time of the point where the context menu was opened. It changes
// the document through the row operations, ends with one CommitChange when
// the chart changed, and gives whether it did. The window redraws after any
// command; dialogs (bus value, bus names) are asked through the context or
// answered by the caller beforehand.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "model/waveform_ops.h"
#include "view/annotations/annotation_moves.h"
#include "view/edit/copy_area.h"
#include "view/geometry.h"
#include "view/input/selection.h"

namespace pulsor {

// The view's erase mode: what deleting a time range leaves behind.
enum EraseMode : int {
  ERASE_REMOVE = 0,  // cut the range out and close the gap
  ERASE_FILL_L = 1,
  ERASE_FILL_H = 2,
  ERASE_FILL_Z = 3,
  ERASE_FILL_X = 4,
};

// A point in the chart a command acts at: the row under it (-1 for none), its
// snapped time relative to the origin, and its content y.
struct HerePoint {
  int row = -1;
  double time = 0;
  int contentY = 0;
};

// "Here" for a window point: the row under (x, y), the time at x after
// snapping, the content y of y.
HerePoint HereAt(const CPlsDoc& doc, double x, int y);

// What a command works with: the chart, the view's selection and modes, and
// how to ask for a bus value.
struct EditCommandContext {
  EditCommandContext(CPlsDoc& chart, Selection& viewSelection) : doc(chart), selection(viewSelection) {}

  CPlsDoc& doc;
  Selection& selection;
  // Where the context menu was opened; none when the command came from the
  // main menu or a key.
  std::optional<HerePoint> here;
  int eraseMode = ERASE_REMOVE;
  int pasteMode = PASTE_OVERWRITE;
  int64_t busIncrement = 1;
  // The bus-value dialog; without one, setting a bus value asks nobody and
  // does nothing.
  BusValuePrompt* prompt = nullptr;
  // Absolute time at the right edge of the view: clocks are extended to it.
  double viewRightTime = 0;
  // Measures row names for font-size changes; without one row heights stay.
  TextMeasure* measure = nullptr;
  // Where copy and paste go; the process's own copy area when none.
  CopyArea* copyArea = nullptr;
};

// ---- Logic values -------------------------------------------------------------

// Sets value v (0..12; 9 asks for a bus value) on the selection: whole rows
// over their whole waveform, a time range over its rows, a range over all
// rows on every signal. Without a selection, the segment "here" takes the
// value (a bus value steps the segment through the bus-value dialog).
bool SetLogicValue(EditCommandContext& ctx, int value);
// Enabled by the decisive row's kind: the single row a selection (time over
// rows, or whole rows) covers, or the row "here" without a selection or with
// a range over all rows. A selection of several rows enables every value.
bool CanSetLogicValue(const EditCommandContext& ctx, int value);

// A change point at the time "here" in the row "here" (kinds 1, 3 and 6);
// with invertFollowing every later value is inverted. Clears the selection.
bool AddChangePointHere(EditCommandContext& ctx, bool invertFollowing);
bool CanAddChangePointHere(const EditCommandContext& ctx);

bool InvertSelection(EditCommandContext& ctx);
bool CanInvert(const EditCommandContext& ctx);

// ---- Delete, insert time, masks, duplicates ---------------------------------------

// Deletes the selection with the erase mode, and the selected shapes.
// Removing a time range (erase mode 0) adjusts the cursors and shapes with a
// corner in its rows: removed when a corner time lies inside the range,
// moved left by its length for each corner after it. Whole rows go with
// their annotations. Clears the selection.
bool DeleteSelection(EditCommandContext& ctx);
bool CanDelete(const EditCommandContext& ctx);

// Inserts the length of a range over all rows at its start: later change
// points, sine ends, clock end times (clocks of fixed length aside), cursor
// ends and shape corners move later. Marks stay.
bool InsertTime(EditCommandContext& ctx);
bool CanInsertTime(const EditCommandContext& ctx);

bool MaskSelection(EditCommandContext& ctx);
bool UnmaskSelection(EditCommandContext& ctx);
bool CanMask(const EditCommandContext& ctx);
bool CanUnmask(const EditCommandContext& ctx);

bool RemoveDuplicateEdgesInSelection(EditCommandContext& ctx);
bool CanRemoveDuplicateEdges(const EditCommandContext& ctx);

// ---- Copy, cut, paste ---------------------------------------------------------------

// Fills the copy area from the selection: whole rows with their annotations,
// a time range of some width with the cursors, measurement entries and
// shapes inside it, or else the selected shapes. Changes no chart; gives
// whether anything was copied.
bool CopySelection(EditCommandContext& ctx);
// Copy, then delete the same selection.
bool CutSelection(EditCommandContext& ctx);
bool CanCopy(const EditCommandContext& ctx);

// Pastes the copy area at `at` (the menu point or the mouse position): rows
// before the row there (appended without one), a time range into the rows
// from there at its time, shapes at its time and height. Clears the selection.
bool Paste(EditCommandContext& ctx, const HerePoint& at);
// Cursor ends and shape corners in the rows from firstRow on that lie at or
// after absolute time t move later by that row's entry of `lengths`, as
// when those rows take a waveform of that length inserted at t.
void MakeRoomForFragments(CPlsDoc& doc, int firstRow, double t, const std::vector<double>& lengths);
bool CanPaste(const EditCommandContext& ctx);

// ---- Buses --------------------------------------------------------------------------

// The selected whole rows (2 to 64 logic signals) become one bus; the names,
// radix and bit order come from the dialog. Clears the selection.
bool CombineSelectionToBus(EditCommandContext& ctx, const std::string& name, int radix, bool bigEndian);
bool CanCombineToBus(const EditCommandContext& ctx);

// The one selected bus becomes a logic signal per bit, named base[number];
// a and b are the bracket numbers as SplitBus takes them (first and last
// ascending, last and first descending, -2 to count down from the width,
// -1 for none). Clears the selection.
bool SplitSelectedBus(EditCommandContext& ctx, const std::string& baseName, bool bigEndian, int a, int b);
bool CanSplitBus(const EditCommandContext& ctx);

// ---- Attributes -------------------------------------------------------------------

enum class StyleAttribute {
  Color,
  FontFace,
  FontSize,
  Bold,       // value: weight, 700 or 400
  Italic,
  Slope,      // edge angle 45..90
  LineWidth,
  LineStyle,
  Arrow,
  FitHeight,
  SmoothSlow,
};

struct StyleChange {
  StyleAttribute attribute = StyleAttribute::Color;
  int32_t value = 0;
  std::string face;  // FontFace only
};

// One tool-bar change (values already clamped by the tool bar): writes the
// current style (and the default row style when nothing is selected; the
// face only when no shape is selected either), then sets the attribute on
// the selection: the change points of a time range, whole rows (a size
// change keeps rows at their automatic height and never below their name),
// and the selected shapes.
bool ApplyStyleAttribute(EditCommandContext& ctx, const StyleChange& change);
// "Fit wave height" and "smooth slow changes": the current style's flag
// flipped, then applied like any attribute.
bool ToggleFitHeight(EditCommandContext& ctx);
bool ToggleSmoothSlow(EditCommandContext& ctx);

// Each change point of the selection takes the colour, width and style its
// value has in the chart's per-value line styles.
bool ApplyValueLineStyles(EditCommandContext& ctx);
bool CanApplyValueLineStyles(const EditCommandContext& ctx);

// ---- Other commands -------------------------------------------------------------

// Every row, as a press in the corner selects it.
bool SelectAll(EditCommandContext& ctx);

// The row a selection of exactly one whole row names, or -1 (the settings
// command and quick update need one).
int SingleSelectedRow(const EditCommandContext& ctx);

// The first selected signal's drawing attributes become the style new rows
// take. Not a change of the chart: nothing is committed.
bool SetRowStyleAsDefault(EditCommandContext& ctx);
bool CanSetRowStyleAsDefault(const EditCommandContext& ctx);

// Flips the quick-update flag of the one selected row, a logic signal or bus
// drawn from a formula.
bool ToggleQuickUpdate(EditCommandContext& ctx);
bool CanToggleQuickUpdate(const EditCommandContext& ctx);
bool IsQuickUpdateChecked(const EditCommandContext& ctx);

// Where "insert signal" puts a new row: before the row "here", or at the end.
int InsertSignalIndex(const EditCommandContext& ctx);

}  // namespace pulsor
