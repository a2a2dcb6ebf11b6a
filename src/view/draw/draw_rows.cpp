// The rows of the chart: texts in the columns, the waveform of every row
// kind, and the masks over it.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "model/edge_summary.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "view/draw/draw.h"
#include "view/draw/draw_parts.h"
#include "view/geometry.h"

namespace pulsor {

using draw_parts::Px;
using draw_parts::RowFontSpec;

namespace {

constexpr int kTextIndent = 6;
constexpr int kEdgeMarkWidth = 2;
// Crowds up to this many change points are walked in order; longer ones are
// searched.
constexpr size_t kCrowdWalk = 64;
// Truncated clocks end in this mark.
constexpr char kTruncatedMark[] = "\xE2\x80\xA5\xE2\x80\xA5";  // "‥‥"

// Where one row's waveform goes.
struct RowBox {
  int y0 = 0;
  int h = 0;
  int waveHeight = 1;
  int baseline = 0;
  Rect clip;  // the row's part of the waveform area
};

RowBox MakeRowBox(const CPlsDoc& doc, const CSignal& row, int y0) {
  RowBox box;
  box.y0 = y0;
  box.h = ClampLength(row.rowHeight);
  box.waveHeight = row.WaveHeight();
  box.baseline = y0 + box.h - 4;
  // Only the part of a tall row inside the window is drawn on, so dotted
  // lines and hatching down it cost what shows.
  box.clip = Rect{WaveLeft(doc), y0, doc.viewWidth, std::min(y0 + box.h, doc.viewHeight)};
  return box;
}

int LevelY(const RowBox& box, double level) {
  return box.baseline - static_cast<int>(std::floor(level * box.waveHeight));
}

bool IsSlow(int value) { return value == LV_ALH || value == LV_AHL; }

// The size bus texts (and the truncation mark) are drawn at most, and the top
// of their cell.
int BusTextSize(const RowBox& box) { return std::max(1, box.waveHeight - 4); }
int BusTextTop(const RowBox& box) { return box.baseline - ((BusTextSize(box) + box.waveHeight - 4) / 2) - 2; }

// The lines of a segment as drawn: the table's levels, or with the smooth
// join the neighbours' levels for a slow change.
struct SegmentLevels {
  int count = 1;
  std::array<double, 2> start{};
  std::array<double, 2> end{};
};

struct EdgePen {
  int32_t color;
  int width;
  int style;
};

EdgePen PenOf(const SEdge& edge) { return {edge.color(), edge.lineWidth(), edge.lineStyle()}; }

bool SamePen(const EdgePen& a, const EdgePen& b) {
  return a.color == b.color && a.width == b.width && a.style == b.style;
}

// Crowded columns side by side are drawn as one filled block when the pen is
// a plain thin line: the block then looks like its bars side by side, at the
// cost of one call instead of one per column.
bool Blockable(const EdgePen& pen) {
  return pen.width <= 1 && pen.style != LINE_DASHED && pen.style != LINE_DOTTED && pen.style != LINE_NONE;
}

// Paints the waveform of a row from its change points (logic signals,
// buses, pattern signals and clocks).
class ChangePointPainter {
 public:
  ChangePointPainter(DrawSurface& surface, const CPlsDoc& doc, const CSignal& row, const EdgeSummary* summary,
                     const RowBox& box, bool screen, bool clock)
      : surface_(surface), doc_(doc), row_(row), summary_(summary), box_(box), edges_(row.edges),
        n_(row.edges.size()), screen_(screen), clock_(clock), toX_(doc), waveLeft_(WaveLeft(doc)),
        viewRight_(doc.viewWidth) {}

  void Paint();

 private:
  int Value(size_t k) const { return DrawnValue(row_, edges_[k]); }

  int XOf(size_t k) const { return Px(toX_(edges_[k].time)); }

  // x of change point k, remembered for the few indexes the walk revisits.
  int X(size_t k) {
    Cached& slot = cache_[k % cache_.size()];
    if (slot.index != k) slot = {k, XOf(k)};
    return slot.x;
  }

  int Slant(size_t k) const;
  size_t FirstSegment() const;
  size_t RunEnd(size_t k);
  SegmentLevels Levels(size_t k) const;

  void DrawSegment(size_t k, int xs, int xe, int halfWidth, int xNext);
  void DrawHatching(size_t k, int xs, int xe, int halfWidth, const EdgePen& pen);
  void DrawBusText(size_t k, int xs, int xe);
  void DrawTransition(size_t k, size_t next, int xe, int xn);
  void DrawArrowhead(int xe, int ye, int xn, int yn, const EdgePen& pen);
  void DrawRunBar(size_t first, size_t last);
  void Reach(size_t first, size_t last, double& low, double& high) const;
  void FlushBlock();
  void Line(int x1, int y1, int x2, int y2, const EdgePen& pen) {
    DrawStyledLine(surface_, x1, y1, x2, y2, box_.clip, pen.style, pen.width, pen.color);
  }

  struct Cached {
    size_t index = static_cast<size_t>(-1);
    int x = 0;
  };

  // Crowded columns x0..x1 not drawn yet, the last one ending at change
  // point `last`, reaching from level `low` to `high`.
  struct Block {
    bool open = false;
    int x0 = 0, x1 = 0;
    size_t last = 0;
    double low = 1.0, high = 0.0;
    EdgePen pen{};
  };

  DrawSurface& surface_;
  const CPlsDoc& doc_;
  const CSignal& row_;
  const EdgeSummary* summary_;
  const RowBox& box_;
  const EdgeList& edges_;
  const size_t n_;
  const bool screen_;
  const bool clock_;
  const TimeToXMap toX_;
  const int waveLeft_;
  const int viewRight_;
  std::array<Cached, 8> cache_{};
  size_t lastCrowd_ = 0;
  Block block_;
};

int ChangePointPainter::Slant(size_t k) const {
  if (HiddenRangeContaining(doc_.timeAxis, edges_[k].time) >= 0) return 0;
  // Slow changes joined smoothly meet their neighbours without a slant.
  if (row_.smoothSlow && (IsSlow(Value(k)) || (k > 0 && IsSlow(Value(k - 1))))) return 0;
  return SlopeHalfWidth(clock_ ? row_.edgeAngle : edges_[k].edgeAngle(), box_.waveHeight);
}

// The segment to start the walk at: the one before the first change point
// that can reach into the area (a slant reaches at most half a wave height).
size_t ChangePointPainter::FirstSegment() const {
  const double reach = waveLeft_ - box_.waveHeight - 2;
  const auto first = std::partition_point(edges_.begin(), edges_.end(),
                                          [&](const SEdge& edge) { return toX_(edge.time) < reach; });
  const size_t index = static_cast<size_t>(first - edges_.begin());
  return index > 0 ? std::min(index - 1, n_ - 1) : 0;
}

// The last change point in the pixel column of change point k when k starts
// a crowd of at least three there; k itself otherwise. Gallops, then
// halves, so the cost follows the log of the crowd.
size_t ChangePointPainter::RunEnd(size_t k) {
  if (k + 2 >= n_) return k;
  const int x = X(k);
  if (X(k + 1) != x || X(k + 2) != x) return k;
  size_t same = k + 2;
  // Most crowds are a few dozen change points: walk their times in order up
  // to about where the column ends, which reads memory as it lies, then
  // settle the last one exactly.
  if (const double end = toX_.ColumnEnd(x); !std::isnan(end)) {
    const size_t limit = std::min(n_, same + kCrowdWalk);
    size_t j = same + 1;
    while (j < limit && edges_[j].time <= end) ++j;
    while (j > same + 1 && XOf(j - 1) != x) --j;
    if (j < limit || j == n_) {
      while (j < n_ && XOf(j) == x) ++j;
      lastCrowd_ = j - 1 - k;
      return j - 1;
    }
    same = j - 1;
  }
  size_t beyond = n_;
  // Neighbouring columns hold about as many change points, so the first step
  // is the size of the crowd before.
  for (size_t step = std::max<size_t>(lastCrowd_, 1);; step *= 2) {
    const size_t probe = same + step;
    if (probe >= n_) break;
    if (XOf(probe) != x) {
      beyond = probe;
      break;
    }
    same = probe;
  }
  while (beyond - same > 1) {
    const size_t mid = same + (beyond - same) / 2;
    if (XOf(mid) == x) {
      same = mid;
    } else {
      beyond = mid;
    }
  }
  lastCrowd_ = same - k;
  return same;
}

SegmentLevels ChangePointPainter::Levels(size_t k) const {
  const int v = Value(k);
  SegmentLevels levels;
  levels.count = LevelCount[static_cast<size_t>(v)];
  levels.start = StartLevels[static_cast<size_t>(v)];
  levels.end = EndLevels[static_cast<size_t>(v)];
  if (row_.smoothSlow && IsSlow(v)) {
    // Successive slow changes become one line: each starts where the one
    // before ends and ends where the next begins.
    if (k > 0) levels.start[0] = EndLevels[static_cast<size_t>(Value(k - 1))][0];
    if (k + 2 < n_) levels.end[0] = StartLevels[static_cast<size_t>(Value(k + 1))][0];
  }
  return levels;
}

void ChangePointPainter::Paint() {
  if (n_ < 2) return;
  size_t k = FirstSegment();
  int halfWidth = Slant(k);
  if (const size_t run = RunEnd(k); run > k) {
    DrawRunBar(k, run);
    k = run;
    halfWidth = 0;
  }
  while (k + 1 < n_) {
    // The first segment starts on its change point; the others after the
    // slant of the transition into them.
    const int xs = X(k) + (k == 0 ? 0 : halfWidth);
    if (xs > viewRight_) break;
    const size_t next = k + 1;
    const bool last = next == n_ - 1;
    const size_t nextRun = last ? next : RunEnd(next);
    // A crowd of change points in one column is drawn as one vertical bar,
    // so the transitions into and out of it are vertical too.
    const int nextHalfWidth = last || nextRun > next ? 0 : Slant(next);
    const int xNext = X(next);
    const int xe = xNext - nextHalfWidth;
    if (block_.open && k == block_.last && nextRun > next && xNext == block_.x1 + 1) {
      // From one crowd to another in the next column: the segment between
      // them lies inside the block they are drawn as.
      const SegmentLevels levels = Levels(k);
      for (int j = 0; j < levels.count; ++j) {
        block_.low = std::min({block_.low, levels.start[j], levels.end[j]});
        block_.high = std::max({block_.high, levels.start[j], levels.end[j]});
      }
    } else if (xe >= waveLeft_ - 2 * std::max(halfWidth, nextHalfWidth)) {
      FlushBlock();
      DrawSegment(k, xs, xe, halfWidth, xNext);
      if (!last) DrawTransition(k, next, xe, xNext + nextHalfWidth);
    }
    if (nextRun > next) {
      DrawRunBar(next, nextRun);
      k = nextRun;
      halfWidth = 0;
    } else {
      k = next;
      halfWidth = nextHalfWidth;
    }
  }
  FlushBlock();
}

void ChangePointPainter::DrawSegment(size_t k, int xs, int xe, int halfWidth, int xNext) {
  if (screen_ && doc_.markEdges) {
    DrawStyledLine(surface_, xNext, box_.baseline - box_.waveHeight, xNext, box_.baseline, box_.clip, LINE_SOLID,
                   kEdgeMarkWidth, kMarkingColor);
  }
  const EdgePen pen = PenOf(edges_[k]);
  const SegmentLevels levels = Levels(k);
  for (int j = 0; j < levels.count; ++j) {
    Line(xs, LevelY(box_, levels.start[j]), xe, LevelY(box_, levels.end[j]), pen);
  }
  const int v = Value(k);
  if (HatchKind[static_cast<size_t>(v)] != 0) DrawHatching(k, xs, xe, halfWidth, pen);
  if (v == LV_BUS && !clock_) DrawBusText(k, xs, xe);
}

void ChangePointPainter::DrawHatching(size_t k, int xs, int xe, int halfWidth, const EdgePen& pen) {
  const int kind = HatchKind[static_cast<size_t>(Value(k))];
  const int p = HatchSpacing(halfWidth, box_.waveHeight);
  if (p <= 0) return;
  const int low = LevelY(box_, 0.0);
  const int high = LevelY(box_, 1.0);
  // Start at the first hatching line that can reach the area, in step with
  // xs, so a long segment costs only its visible part.
  int x = xs;
  const int firstVisible = box_.clip.left - p;
  if (x < firstVisible) x += (firstVisible - x) / p * p;
  for (; x + p < xe; x += p) {
    if (x > box_.clip.right) return;
    if (kind & 1) Line(x, low, x + p, high, pen);
    if (kind & 2) Line(x, high, x + p, low, pen);
  }
  // A last, shorter line when stopping would leave more than half a step
  // bare.
  if (x + p - xe < p / 2.0) {
    if (kind & 1) Line(x, low, xe, high, pen);
    if (kind & 2) Line(x, high, xe, low, pen);
  }
}

void ChangePointPainter::DrawBusText(size_t k, int xs, int xe) {
  std::string_view value = edges_[k].text.view();
  if (!value.empty() && value.front() == '\'') value.remove_prefix(1);
  const std::string text = row_.prefix + std::string(value) + row_.suffix;
  if (text.empty()) return;
  const int left = std::max(xs, box_.clip.left);
  const int right = std::min(xe, box_.clip.right);
  const int span = right - left;
  if (span <= 0) return;
  int size = ClampFontHeight(row_.fontHeight);
  const int width = surface_.MeasureText(text, RowFontSpec(row_, size)).width;
  if (width > span) size = std::max(1, static_cast<int>(static_cast<long long>(size) * span / width));
  size = std::min(size, BusTextSize(box_));
  const FontSpec font = RowFontSpec(row_, size);
  const int drawnWidth = surface_.MeasureText(text, font).width;
  const Rect clip{left, box_.y0, right, box_.y0 + box_.h};
  surface_.Text(left + (span - drawnWidth) / 2, BusTextTop(box_), text, font, edges_[k].color(), clip, true,
                doc_.backgroundColor);
}

void ChangePointPainter::DrawTransition(size_t k, size_t next, int xe, int xn) {
  const EdgePen pen = PenOf(edges_[next]);
  const SegmentLevels from = Levels(k);
  const SegmentLevels to = Levels(next);
  const int e0 = LevelY(box_, from.end[0]);
  const int s0 = LevelY(box_, to.start[0]);
  if (from.count == 1 && to.count == 1) {
    Line(xe, e0, xn, s0, pen);
    const bool smoothSlow = row_.smoothSlow && (IsSlow(Value(k)) || IsSlow(Value(next)));
    const int arrow = edges_[next].arrow();
    const bool rising = s0 < e0 && (arrow & 1);
    const bool falling = s0 > e0 && (arrow & 2);
    if ((rising || falling) && !smoothSlow) DrawArrowhead(xe, e0, xn, s0, pen);
  } else if (from.count == 2 && to.count == 1) {
    Line(xe, e0, xn, s0, pen);
    Line(xe, LevelY(box_, from.end[1]), xn, s0, pen);
  } else if (from.count == 1 && to.count == 2) {
    Line(xe, e0, xn, s0, pen);
    Line(xe, e0, xn, LevelY(box_, to.start[1]), pen);
  } else {
    Line(xe, LevelY(box_, from.end[1]), xn, s0, pen);
    Line(xe, e0, xn, LevelY(box_, to.start[1]), pen);
  }
}

// Two strokes from the transition's end back to 70% of its length, spread
// by an eighth of its extent to either side.
void ChangePointPainter::DrawArrowhead(int xe, int ye, int xn, int yn, const EdgePen& pen) {
  const double dx = xn - xe;
  const double dy = yn - ye;
  const double px = xe + 0.7 * dx;
  const double py = ye + 0.7 * dy;
  const double ox = dy / 8.0;
  const double oy = -dx / 8.0;
  Line(xn, yn, static_cast<int>(std::lround(px + ox)), static_cast<int>(std::lround(py + oy)), pen);
  Line(xn, yn, static_cast<int>(std::lround(px - ox)), static_cast<int>(std::lround(py - oy)), pen);
}

// Change points first..last share one pixel column: one vertical line from
// the lowest to the highest level they reach, joined to the segment after.
void ChangePointPainter::DrawRunBar(size_t first, size_t last) {
  double low = 1.0, high = 0.0;
  // The levels the transition into the crowd arrives at and the segment
  // after it leaves from, so the bar joins both.
  const auto takeStart = [&](const SegmentLevels& levels) {
    for (int j = 0; j < levels.count; ++j) {
      low = std::min(low, levels.start[j]);
      high = std::max(high, levels.start[j]);
    }
  };
  takeStart(Levels(first));
  if (last + 1 < n_) takeStart(Levels(last));
  Reach(first, last, low, high);
  const int x = X(first);
  if (screen_ && doc_.markEdges) {
    FlushBlock();
    DrawStyledLine(surface_, x, box_.baseline - box_.waveHeight, x, box_.baseline, box_.clip, LINE_SOLID,
                   kEdgeMarkWidth, kMarkingColor);
  }
  const EdgePen pen = PenOf(edges_[first]);
  if (block_.open && first == block_.last + 1 && x == block_.x1 + 1 && SamePen(pen, block_.pen)) {
    block_.x1 = x;
    block_.last = last;
    block_.low = std::min(block_.low, low);
    block_.high = std::max(block_.high, high);
    return;
  }
  FlushBlock();
  if (!Blockable(pen)) {
    Line(x, LevelY(box_, low), x, LevelY(box_, high), pen);
    return;
  }
  block_ = Block{true, x, x, last, low, high, pen};
}

// Widens [low, high] to the levels the segments of change points
// first..last-1 reach. Most crowds reach both the low and the high level
// within a few change points, and the scan stops there; where they do not,
// the row's summary answers for whole blocks of change points at once.
void ChangePointPainter::Reach(size_t first, size_t last, double& low, double& high) const {
  const auto take = [&](size_t v) {
    for (int j = 0; j < LevelCount[v]; ++j) {
      low = std::min({low, StartLevels[v][j], EndLevels[v][j]});
      high = std::max({high, StartLevels[v][j], EndLevels[v][j]});
    }
  };
  size_t k = first;
  while (k < last && (low > 0.0 || high < 1.0)) {
    if (summary_ && k % kSummaryBlock == 0 && k + kSummaryBlock <= last) {
      const EdgeSummary::ValueSet values = summary_->Values(k / kSummaryBlock);
      for (size_t v = 0; v < LevelCount.size(); ++v) {
        if (values & (1u << v)) take(v);
      }
      k += kSummaryBlock;
    } else {
      take(static_cast<size_t>(Value(k)));
      ++k;
    }
  }
}

// Draws the crowded columns waiting in the block: one bar as any crowd, or
// side by side one filled rectangle from the lowest to the highest level.
void ChangePointPainter::FlushBlock() {
  if (!block_.open) return;
  block_.open = false;
  const int top = LevelY(box_, block_.high);
  const int bottom = LevelY(box_, block_.low);
  if (block_.x0 == block_.x1) {
    Line(block_.x0, bottom, block_.x0, top, block_.pen);
    return;
  }
  const Rect& clip = box_.clip;
  const Rect rect{std::max(block_.x0, clip.left), std::max(top, clip.top), std::min(block_.x1 + 1, clip.right),
                  std::min(bottom + 1, clip.bottom)};
  if (!rect.Empty()) surface_.FillRect(rect, block_.pen.color);
}

// The curve of a sine row at increasing times, walking its segments along
// instead of summing them up again for every pixel. Gives what
// CSignal::LevelAt gives, with the same arithmetic in the same order.
class SineSampler {
 public:
  SineSampler(const CSignal& row, double originTime) : row_(row), height_(row.WaveHeight()), phase_(row.duty) {
    if (row.basePosition == 1) offset_ = row.duty - row.SinePhaseAt(originTime).phase;
  }

  int Level(double t) {
    const auto& edges = row_.edges;
    if (!(t < row_.endTime) || edges.empty()) return -1;
    if (k_ > 0 && t < edges[k_].time) Restart();
    while (k_ + 1 < edges.size() && edges[k_ + 1].time <= t) {
      const double period = Period(edges[k_]);
      if (period != 0.0) phase_ += Advance(edges[k_ + 1].time - edges[k_].time, period);
      ++k_;
    }
    double phase = phase_;
    double amplitude = 1.0;
    const double period = Period(edges[k_]);
    if (period != 0.0) {
      amplitude = 1.0 - edges[k_].value() / 100.0;
      phase += Advance(t - edges[k_].time, period);
    }
    const double y = std::floor(std::sin((phase + offset_) * 0.01745329251993278) * height_ / 2.0 * amplitude);
    const double level = std::floor(y + height_ / 2.0);
    if (std::isnan(level)) return -1;
    return level < 0.0 ? 0 : ClampToInt(level);
  }

 private:
  static double Period(const SEdge& edge) {
    const double period = AtoF(edge.text.view());
    return std::isfinite(period) ? period : 0.0;
  }
  static double Advance(double length, double period) { return std::fmod(length, period) * 360.0 / period; }
  void Restart() {
    k_ = 0;
    phase_ = row_.duty;
  }

  const CSignal& row_;
  const int height_;
  double phase_;
  double offset_ = 0.0;
  size_t k_ = 0;
};

// Sines and capacitor traces: one sample per pixel column, joined.
template <class LevelFn>
void DrawSampledCurve(DrawSurface& surface, const CPlsDoc& doc, const CSignal& row, const RowBox& box, double endTime,
                      LevelFn level) {
  if (row.edges.empty()) return;
  const int from = std::max(WaveLeft(doc), Px(TimeToX(doc, row.edges.front().time)));
  const int to = std::min(Px(TimeToX(doc, endTime)), doc.viewWidth);
  bool joined = false;
  int px = 0, py = 0;
  for (int x = from; x <= to; ++x) {
    const int height = level(XToTime(doc, x));
    if (height < 0) {
      joined = false;
      continue;
    }
    const int y = box.baseline - height;
    if (joined) DrawStyledLine(surface, px, py, x, y, box.clip, LINE_SOLID, row.lineWidth, row.color);
    joined = true;
    px = x;
    py = y;
  }
}

void DrawClock(DrawSurface& surface, const CPlsDoc& doc, const CSignal& row, const EdgeSummary* summary,
               const RowBox& box, bool screen) {
  const auto& edges = row.edges;
  if (edges.empty()) return;
  const int xLast = Px(TimeToX(doc, edges.back().time));
  const int waveLeft = WaveLeft(doc);
  if (edges.size() >= 2) {
    if (!(row.period / TimePerPixel(doc) >= 2.0)) {
      // Periods under two pixels would only be a smear of edges.
      const int right = std::min(xLast, doc.viewWidth);
      if (right > waveLeft) {
        surface.FillRect(Rect{waveLeft, box.baseline - box.waveHeight, right, box.baseline + 1}, row.color);
      }
    } else {
      ChangePointPainter(surface, doc, row, summary, box, screen, true).Paint();
    }
  }
  if (row.truncated && xLast >= waveLeft && xLast <= doc.viewWidth) {
    surface.Text(xLast + 2, BusTextTop(box), kTruncatedMark, RowFontSpec(row, BusTextSize(box)), row.color, box.clip);
  }
}

void DrawWaveform(DrawSurface& surface, const CPlsDoc& doc, const CSignal& row, const EdgeSummary* summary,
                  const RowBox& box, bool screen) {
  switch (row.kind) {
    case KIND_CLOCK:
      DrawClock(surface, doc, row, summary, box, screen);
      return;
    case KIND_SINE: {
      SineSampler sampler(row, doc.timeAxis.originTime);
      DrawSampledCurve(surface, doc, row, box, row.endTime, [&](double t) { return sampler.Level(t); });
      return;
    }
    case KIND_CAPACITOR: {
      if (row.edges.empty()) return;
      const double origin = doc.timeAxis.originTime;
      DrawSampledCurve(surface, doc, row, box, row.edges.back().time,
                       [&](double t) { return row.LevelAt(t, origin); });
      return;
    }
    default:
      ChangePointPainter(surface, doc, row, summary, box, screen, false).Paint();
      return;
  }
}

void TextIfRoom(DrawSurface& surface, int x, int y, std::string_view text, const FontSpec& font, int32_t color,
                const Rect& clip) {
  if (!text.empty() && !clip.Empty()) surface.Text(x, y, text, font, color, clip);
}

void DrawRowTexts(DrawSurface& surface, const CPlsDoc& doc, const CSignal& row, int y0, int number) {
  const FontSpec font = RowFontSpec(row, row.fontHeight);
  const int h = ClampLength(row.rowHeight);
  const int nameLeft = ColumnLeft(doc, COLUMN_NAME);
  const int ioLeft = ColumnLeft(doc, COLUMN_IO);
  const int numberWidth = LaidOutColumnWidth(doc, COLUMN_NUMBER);
  const Rect nameCell{nameLeft, y0, ioLeft, y0 + h};
  const int x = nameLeft + kTextIndent;

  std::string_view name = row.name;
  const int lineHeight = name.find("\r\n") == std::string_view::npos ? 0 : surface.MeasureText("calc", font).height;
  bool first = true;
  for (int y = y0 + kTextIndent; y < y0 + h; y += lineHeight) {
    const size_t end = name.find("\r\n");
    const std::string_view line = name.substr(0, end);
    TextIfRoom(surface, x, y, line, font, row.color, nameCell);
    if (first && row.negativeLogic && !line.empty() && !nameCell.Empty()) {
      const int width = surface.MeasureText(line, font).width;
      DrawStyledLine(surface, x, y - 2, ClampPosition(static_cast<long long>(x) + width), y - 2, nameCell, LINE_SOLID,
                     1, row.color);
    }
    first = false;
    if (end == std::string_view::npos || lineHeight <= 0) break;
    name.remove_prefix(end + 2);
  }
  if (row.quickUpdate) surface.QuickUpdateMark(nameLeft + 1, y0);

  const std::string numberText = std::to_string(number);
  const int numberTextWidth = surface.MeasureText(numberText, font).width;
  TextIfRoom(surface, (numberWidth - numberTextWidth) / 2, y0 + kTextIndent, numberText, font, row.color,
             Rect{0, y0, numberWidth, y0 + h});
  // On the name's line, so the two read as one row.
  TextIfRoom(surface, ioLeft + kTextIndent, y0 + kTextIndent, row.ioLabel, font, row.color,
             Rect{ioLeft, y0, ColumnLeft(doc, COLUMN_LOG), y0 + h});
}

void DrawMasks(DrawSurface& surface, const CPlsDoc& doc, const CSignal& row, const RowBox& box, bool screen) {
  const int waveLeft = WaveLeft(doc);
  for (const SMask& mask : row.masks) {
    const int a = std::clamp(Px(TimeToX(doc, mask.start)), waveLeft, doc.viewWidth);
    const int b = std::clamp(Px(TimeToX(doc, mask.end)), waveLeft, doc.viewWidth);
    if (a == b) continue;
    const Rect rect{std::min(a, b), box.y0, std::max(a, b), box.y0 + box.h - 1};
    // Marked masks still hide the waveform; the cyan hatching only shows
    // where they are.
    surface.FillRect(rect, doc.backgroundColor);
    if (screen && doc.markMasks) surface.FillHatched(rect, kMarkingColor);
    DrawGrids(surface, doc, rect);
  }
}

void DrawRow(DrawSurface& surface, const CPlsDoc& doc, const CSignal& row, const EdgeSummary* summary, int y0,
             int number, bool screen) {
  const RowBox box = MakeRowBox(doc, row, y0);
  if (row.kind == KIND_ROW) {
    if (row.IsTimeScaleRow()) {
      draw_parts::DrawRuler(surface, doc, y0 + box.h - 1, box.clip, {row.period, row.ioLabel, row.lengthMode}, false);
    }
    return;
  }
  DrawRowTexts(surface, doc, row, y0, number);
  DrawWaveform(surface, doc, row, summary, box, screen);
  DrawMasks(surface, doc, row, box, screen);
}

}  // namespace

void DrawRows(DrawSurface& surface, const CPlsDoc& doc, const DrawOptions& options) {
  const size_t firstRow = static_cast<size_t>(std::max(doc.firstRow, 0));
  int number = 0;
  for (size_t i = 0; i < firstRow && i < doc.signals.size(); ++i) {
    if (doc.signals[i].HasWaveform()) ++number;
  }
  int y0 = HeaderHeight(doc);
  for (size_t i = firstRow; i < doc.signals.size() && y0 < doc.viewHeight && y0 < kMaxPosition; ++i) {
    const CSignal& row = doc.signals[i];
    if (row.HasWaveform()) ++number;
    const int h = ClampLength(row.rowHeight);
    if (h <= 0) continue;
    DrawRow(surface, doc, row, doc.signals.Summary(i), y0, number, !options.printing);
    y0 += h;
  }
}

}  // namespace pulsor
