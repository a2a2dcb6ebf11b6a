#pragma once
// Marks: labelled vertical lines at a time that also serve as jump targets.
// The document keeps them sorted by time; every function here keeps them
// so.
//
// The commands (adding, deleting, the settings, jumping) end with their own
// CommitChange or CommitView. Dragging a mark changes the document only; the
// window commits when the button comes up.

#include <string>
#include <vector>

#include "document/document.h"
#include "view/draw/draw_surface.h"
#include "view/geometry.h"

namespace pulsor {

// The mark flags.
inline constexpr int32_t kMarkShowLabel = 1;
inline constexpr int32_t kMarkLabelFrame = 2;
inline constexpr int32_t kMarkShowLine = 4;

// The jump submenu lists this many marks; the rest are reached through the
// "ﾏｰｸ ｼﾞｬﾝﾌﾟ" dialog.
inline constexpr int kMarkMenuItems = 9;

// Puts `mark` before the first mark with a later time (or at the end).
// Gives its index.
int InsertMark(CPlsDoc& doc, SMark mark);

// "ここに追加(&A)...": the "ﾏｰｸ追加" dialog's label, at the tracking
// pointer's snapped time (relative to the origin), in the document's mark
// style. Commits; gives the new mark's index. The window then puts the mouse
// pointer back where the menu opened and clears the selection.
int AddMarkHere(CPlsDoc& doc, const std::string& label, double trackingOffset);

// "ﾏｰｸ削除": OK removes the chosen mark, "すべて削除" (after
// msg::DeleteAllMarksQuestion) every mark. Both commit; false when nothing
// was removed.
bool DeleteMark(CPlsDoc& doc, int index);
bool DeleteAllMarks(CPlsDoc& doc);

// How the mark lists show a mark: the label, " (", its time relative to the
// origin, ")".
std::string MarkListText(const CPlsDoc& doc, int index);
// The items of the jump submenu: "&1 " .. "&9 " before the list text of the
// first nine marks. More marks than that add the separator and
// ui::MenuOtherMarks.
std::vector<std::string> MarkJumpItems(const CPlsDoc& doc);
bool HasMoreMarksThanMenu(const CPlsDoc& doc);
// Brings mark `index` under the tracking pointer's x as the jump commands
// do, extends the clocks to the new right edge and ends with CommitView. The
// window then puts the mouse pointer back. False for an index outside.
bool JumpToMark(CPlsDoc& doc, int index, double trackingX);

// ---- Where marks are ------------------------------------------------------------------

// Whether a mark is on the screen: not inside a hidden range, x within the
// waveform area.
bool MarkShown(const CPlsDoc& doc, const SMark& mark);
// The label's text: the label with one space before and after it.
std::string MarkLabelText(const SMark& mark);
// The box the label sits in (and its frame is drawn round), right and bottom
// included: w the label text's width in the chart font, b the ruler band's
// bottom plus the label offset, from (x - w/2, b - font size - 1) to
// (x + w/2, b).
Rect MarkLabelBox(const CPlsDoc& doc, const SMark& mark, TextMeasure& measure);
// The mark under (x, y): its label box (a few pixels round it), or, in the
// ruler band, its line. The one drawn last wins; -1 for none.
int MarkAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y);

// A move of a dragged mark: its time becomes the snapped time at x (not
// before absolute time 0) and its label offset the distance of y below the
// ruler band (not negative). The list stays sorted; `index` follows the
// mark. Gives whether the mark changed.
bool DragMark(CPlsDoc& doc, int& index, int x, int y);

// ---- The settings ----------------------------------------------------------------------

// The mark's settings page (a double-click on a mark).
struct MarkSettings {
  std::string label;
  std::string positionText;  // relative to the origin
  int32_t color = 0xFF0000;
  int32_t lineStyle = 0;
  int32_t lineWidth = 1;  // the list offers 1, 2 and 4
  bool showLabel = true;
  bool labelFrame = true;
  bool showLine = true;
  // "ﾏｰｸ表示の規定値に設定": the mark's look becomes the one new marks take.
  bool setAsDefault = false;

  static MarkSettings Of(const CPlsDoc& doc, int index);
  // OK: a position that does not read gives msg::PositionEntry and changes
  // nothing; else the mark takes the fields (and moves to its place in the
  // list), and the change is committed. A position text left as it was
  // keeps the time exactly.
  std::string Apply(CPlsDoc& doc, int index) const;
};

}  // namespace pulsor
