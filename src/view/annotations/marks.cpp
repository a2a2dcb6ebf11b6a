/*
 * Keeps the document's marks in a vector sorted by absolute time and provides the mark commands,
 * the hit test, the drag and the settings dialog on top of it. New and moved marks all go through
 * InsertMark, so equal times keep the order they arrived in. A time change takes the mark out and
 * puts it back through Resort, which can change its index. Times are stored absolute and shown
 * relative to the time axis origin.
 */
#include "view/annotations/marks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "document/chart_ops.h"
#include "model/messages.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "view/annotations/annotation_messages.h"
#include "view/annotations/annotation_places.h"
#include "view/time_axis_entries.h"

namespace pulsor {

namespace {

// Every function here that takes an index checks it first; one out of range gives false, an empty
// string or default settings and leaves the vector untouched.
bool ValidMark(const CPlsDoc& doc, int index) { return index >= 0 && index < static_cast<int>(doc.marks.size()); }

// How far round a label box a press still takes the mark.
constexpr int kLabelReach = 2;

// Takes mark `index` out and puts it back where its time belongs.
int Resort(CPlsDoc& doc, int index) {
  // The mark is moved out before the erase and reinserted by time, so its index can change: with
  // marks at 1, 2 and 3, setting index 0 to 2.5 erases it to leave [2, 3], and it goes back in at
  // index 1.
  SMark mark = std::move(doc.marks[static_cast<size_t>(index)]);
  doc.marks.erase(doc.marks.begin() + index);
  return InsertMark(doc, std::move(mark));
}

}  // namespace

int InsertMark(CPlsDoc& doc, SMark mark) {
  // The comparator finds the first mark with a strictly later time, so a tie goes after the
  // existing marks: time 2 into [1, 2, 3] lands at index 2.
  const auto at = std::upper_bound(doc.marks.begin(), doc.marks.end(), mark.time,
                                   [](double t, const SMark& m) { return t < m.time; });
  const auto index = at - doc.marks.begin();
  doc.marks.insert(at, std::move(mark));
  return static_cast<int>(index);
}

int AddMarkHere(CPlsDoc& doc, const std::string& label, double trackingOffset) {
  SMark mark = doc.markStyle;
  mark.label = label;
  // trackingOffset is relative to the origin, so the origin is added to store an absolute time.
  mark.time = trackingOffset + doc.timeAxis.originTime;
  const int index = InsertMark(doc, std::move(mark));
  doc.CommitChange();
  return index;
}

bool DeleteMark(CPlsDoc& doc, int index) {
  if (!ValidMark(doc, index)) return false;
  doc.marks.erase(doc.marks.begin() + index);
  doc.CommitChange();
  return true;
}

bool DeleteAllMarks(CPlsDoc& doc) {
  if (doc.marks.empty()) return false;
  doc.marks.clear();
  doc.CommitChange();
  return true;
}

std::string MarkListText(const CPlsDoc& doc, int index) {
  if (!ValidMark(doc, index)) return {};
  const SMark& mark = doc.marks[static_cast<size_t>(index)];
  return mark.label + " (" + FormatTime(mark.time - doc.timeAxis.originTime) + ")";
}

std::vector<std::string> MarkJumpItems(const CPlsDoc& doc) {
  std::vector<std::string> items;
  // Only the first kMarkMenuItems marks get items, numbered from 1 in the format.
  const int count = std::min(static_cast<int>(doc.marks.size()), kMarkMenuItems);
  for (int i = 0; i < count; ++i) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, ui::MarkJumpItemFormat, i + 1);
    items.push_back(prefix + MarkListText(doc, i));
  }
  return items;
}

bool HasMoreMarksThanMenu(const CPlsDoc& doc) { return static_cast<int>(doc.marks.size()) > kMarkMenuItems; }

bool JumpToMark(CPlsDoc& doc, int index, double trackingX) {
  if (!ValidMark(doc, index)) return false;
  JumpTo(doc, doc.marks[static_cast<size_t>(index)].time, trackingX);
  // Once the view has jumped, the clocks are extended up to the time at the view's right edge.
  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  doc.CommitView();
  return true;
}

// ---- Where marks are --------------------------------------------------------------------

bool MarkShown(const CPlsDoc& doc, const SMark& mark) {
  // A mark strictly inside a hidden range is not shown.
  if (HiddenRangeStrictlyContaining(doc.timeAxis, mark.time) >= 0) return false;
  const int x = AnnotationX(doc, mark.time);
  return x >= WaveLeft(doc) && x <= doc.viewWidth;
}

std::string MarkLabelText(const SMark& mark) { return " " + mark.label + " "; }

Rect MarkLabelBox(const CPlsDoc& doc, const SMark& mark, TextMeasure& measure) {
  // The font as the mark layer draws it.
  const FontSpec font{doc.chartFont.face, ClampFontHeight(doc.chartFont.height), doc.chartFont.weight,
                      doc.chartFont.italic != 0};
  const long long w = measure.TextWidth(MarkLabelText(mark), font);
  const long long x = AnnotationX(doc, mark.time);
  // The sum is taken in long long and clamped, so a large label offset cannot overflow the pixel
  // range.
  const long long b = ClampPixel(static_cast<long long>(HeaderHeight(doc)) + mark.labelOffset);
  // Halving w uses integer division, so a label 15 pixels wide gives a box from x - 7 to x + 7.
  return Rect{ClampPixel(x - w / 2), ClampPixel(b - font.height - 1), ClampPixel(x + w / 2), static_cast<int>(b)};
}

int MarkAt(const CPlsDoc& doc, TextMeasure& measure, int x, int y) {
  const bool inBand = y < HeaderHeight(doc);
  // The search runs from the last mark back, so the mark drawn last, on top, wins.
  for (int i = static_cast<int>(doc.marks.size()) - 1; i >= 0; --i) {
    const SMark& mark = doc.marks[static_cast<size_t>(i)];
    if (!MarkShown(doc, mark)) continue;
    const Rect box = MarkLabelBox(doc, mark, measure);
    if (x >= box.left - kLabelReach && x <= box.right + kLabelReach && y >= box.top - kLabelReach &&
        y <= box.bottom + kLabelReach) {
      return i;
    }
    // In the ruler band, a press within kLabelReach of the line takes the mark even away from its
    // label.
    if (inBand && std::abs(x - AnnotationX(doc, mark.time)) <= kLabelReach) return i;
  }
  return -1;
}

bool DragMark(CPlsDoc& doc, int& index, int x, int y) {
  if (!ValidMark(doc, index)) return false;
  const double time = std::max(0.0, SnappedTimeAtX(doc, x));
  const int32_t offset = std::max(0, y - HeaderHeight(doc));
  SMark& mark = doc.marks[static_cast<size_t>(index)];
  // A move that changes nothing reports false, so the caller does not redraw.
  if (mark.time == time && mark.labelOffset == offset) return false;
  const bool moved = mark.time != time;
  mark.time = time;
  mark.labelOffset = offset;
  // The list is resorted only when the time changed, and `index` is updated so the next move still
  // addresses this mark.
  if (moved) index = Resort(doc, index);
  return true;
}

// ---- The settings ----------------------------------------------------------------------

MarkSettings MarkSettings::Of(const CPlsDoc& doc, int index) {
  MarkSettings settings;
  if (!ValidMark(doc, index)) return settings;
  const SMark& mark = doc.marks[static_cast<size_t>(index)];
  settings.label = mark.label;
  settings.positionText = FormatTime(mark.time - doc.timeAxis.originTime);
  settings.color = mark.color;
  settings.lineStyle = mark.lineStyle;
  settings.lineWidth = mark.lineWidth;
  settings.showLabel = (mark.flags & kMarkShowLabel) != 0;
  settings.labelFrame = (mark.flags & kMarkLabelFrame) != 0;
  settings.showLine = (mark.flags & kMarkShowLine) != 0;
  return settings;
}

std::string MarkSettings::Apply(CPlsDoc& doc, int index) const {
  if (!ValidMark(doc, index)) return {};
  const SMark& old = doc.marks[static_cast<size_t>(index)];
  const double origin = doc.timeAxis.originTime;
  double time = old.time;
  // The field as it opened reads back as the very time it showed, so OK
  // without an edit never moves a mark by the rounding of its text.
  if (positionText != FormatTime(old.time - origin)) {
    double relative = 0;
    if (!ParseTime(positionText, relative)) return std::string(msg::PositionEntry);
    time = relative + origin;
  }
  SMark mark = old;
  mark.label = label;
  mark.time = time;
  mark.color = color;
  mark.lineStyle = lineStyle;
  mark.lineWidth = lineWidth;
  // Only the three display bits are replaced; any other bits of the old flags are kept.
  mark.flags = (old.flags & ~(kMarkShowLabel | kMarkLabelFrame | kMarkShowLine)) | (showLabel ? kMarkShowLabel : 0) |
               (labelFrame ? kMarkLabelFrame : 0) | (showLine ? kMarkShowLine : 0);
  // The default takes the look and the label offset, never the label text or the time.
  if (setAsDefault) {
    doc.markStyle.color = mark.color;
    doc.markStyle.lineWidth = mark.lineWidth;
    doc.markStyle.lineStyle = mark.lineStyle;
    doc.markStyle.flags = mark.flags;
    doc.markStyle.labelOffset = mark.labelOffset;
  }
  doc.marks[static_cast<size_t>(index)] = std::move(mark);
  // The mark is first stored at its old index, then moved to where its possibly new time belongs.
  Resort(doc, index);
  doc.CommitChange();
  return {};
}

}  // namespace pulsor
