#include "generators/wave_generators.h"

#include <algorithm>
#include <cmath>

#include "generators/generator_texts.h"
#include "generators/pattern_expr.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

// Progress is told once per this many change points.
constexpr uint64_t kProgressStep = 1 << 16;

void Show(ExpressionDrawContext& ctx, std::string_view message) {
  if (ctx.host) ctx.host->ShowMessage(message);
}

// The one row a selection covers (whole rows only when `wholeOnly`), or -1.
int SingleRowOf(const CPlsDoc& doc, const Selection& selection, bool wholeOnly = false) {
  const int count = static_cast<int>(doc.signals.size());
  if (selection.Empty() || count == 0 || (wholeOnly && !selection.IsWholeRows())) return -1;
  if (selection.kind == SelectionKind::TimeOverAllRows || selection.allRows) return count == 1 ? 0 : -1;
  const int first = std::max(std::min(selection.row1, selection.row2), 0);
  const int last = std::min(std::max(selection.row1, selection.row2), count - 1);
  return first == last ? first : -1;
}

// The one selected row if it is of `kind`, or -1.
int SelectedRowOfKind(const CPlsDoc& doc, const Selection& selection, int32_t kind, bool wholeOnly = false) {
  const int row = SingleRowOf(doc, selection, wholeOnly);
  return row >= 0 && doc.signals[static_cast<size_t>(row)].kind == kind ? row : -1;
}

// The selected time range as chart times, sorted.
void SelectedRange(const CPlsDoc& doc, const Selection& selection, double& start, double& end) {
  const double origin = doc.timeAxis.originTime;
  start = std::min(selection.time1, selection.time2) + origin;
  end = std::max(selection.time1, selection.time2) + origin;
}

// A period the generators can step by: read as a time or a frequency, and
// positive.
bool ReadPeriod(std::string_view text, double& period) {
  return ParsePeriod(text, period) && std::isfinite(period) && period > 0;
}

// The change point whose look new change points copy: the one in force at
// t, else the first; none for a row without change points.
const SEdge* TemplateAt(const CSignal& row, double t) {
  if (row.edges.empty()) return nullptr;
  return &row.edges[static_cast<size_t>(std::max(row.SegmentAt(t), 0))];
}

// Refuses a generation of `count` change points past the limit.
bool WithinEdgeLimit(ExpressionDrawContext& ctx, double count) {
  if (count <= static_cast<double>(kMaxGeneratedEdges)) return true;
  std::string message = ReplaceAll(msg::TooManyEdges, "%s", "\x01");
  const size_t first = message.find('\x01');
  message.replace(first, 1, std::isfinite(count) ? FormatNumber(std::floor(count)) : std::string("∞"));
  message.replace(message.find('\x01'), 1, std::to_string(kMaxGeneratedEdges));
  Show(ctx, message);
  return false;
}

bool Tell(GeneratorProgress* progress, uint64_t done, uint64_t total) {
  if (!progress || done % kProgressStep != 0) return true;
  return progress->Continue(total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total));
}

bool IsRowOf(const CPlsDoc& doc, int row) { return row >= 0 && static_cast<size_t>(row) < doc.signals.size(); }

// A sine's new period, read as a frequency or a time; the message when it
// does not read.
bool ReadSinePeriod(ExpressionDrawContext& ctx, std::string_view text, double& period) {
  period = ParsePeriodOrFail(text);
  if (period > 0 && std::isfinite(period)) return true;
  Show(ctx, msg::SineFrequencyEntry);
  return false;
}

// The period a sine segment draws with (its text), 0 when it has none.
double SinePeriodOf(const SEdge& edge) { return AtoF(edge.text.view()); }

}  // namespace

// ---- Pattern drawing ------------------------------------------------------------------

std::optional<PatternCommand> BeginPatternCommand(const CPlsDoc& doc, const Selection& selection) {
  const int target = SelectedRowOfKind(doc, selection, KIND_PATTERN, true);
  if (target < 0) return std::nullopt;
  const CSignal& row = doc.signals[static_cast<size_t>(target)];
  PatternCommand command;
  command.target = target;
  command.expression = row.expression;
  command.periodText = FormatTime(row.expressionDelay > 0 ? row.expressionDelay : doc.timeAxis.MainGridStep());
  return command;
}

GeneratorOutcome AcceptPatternDialog(ExpressionDrawContext& ctx, const PatternCommand& command,
                                     std::string_view expression, std::string_view periodText,
                                     GeneratorProgress* progress) {
  CPlsDoc& doc = ctx.doc;
  if (!IsRowOf(doc, command.target)) return GeneratorOutcome::Unchanged;
  double period = 0;
  if (expression.empty()) {
    Show(ctx, msg::PatternError);
    return GeneratorOutcome::Reopen;
  }
  if (!ReadPeriod(periodText, period)) {
    Show(ctx, msg::PeriodEntry);
    return GeneratorOutcome::Reopen;
  }
  CPatternExpr pattern;
  const bool expanded = pattern.Expand(expression);
  const std::string& levels = pattern.GetResult();
  if (!expanded && pattern.TooLong()) {
    Show(ctx, msg::PatternTooLong);
    return GeneratorOutcome::Reopen;
  }
  if (!expanded || levels.empty() || levels.find_first_not_of("HL") != std::string::npos) {
    Show(ctx, msg::PatternError);
    return GeneratorOutcome::Reopen;
  }
  if (!WithinEdgeLimit(ctx, static_cast<double>(levels.size()) + 1)) return GeneratorOutcome::Reopen;

  const CSignal& row = doc.signals[static_cast<size_t>(command.target)];
  const SEdge* model = TemplateAt(row, 0);
  const EdgeStyle style = model ? model->Style() : row.RowEdgeStyle();
  EdgeList edges;
  edges.reserve(levels.size() + 1);
  for (size_t i = 0; i < levels.size(); ++i) {
    if (!Tell(progress, i, levels.size())) return GeneratorOutcome::Unchanged;
    edges.emplace_back(static_cast<double>(i) * period, levels[i] == 'H' ? LV_H : LV_L, style);
  }
  // The end marker takes the opposite level, so the last bit shows its edge.
  edges.emplace_back(static_cast<double>(levels.size()) * period, levels.back() == 'H' ? LV_L : LV_H, style);

  CSignal& changed = doc.signals.Mutable(static_cast<size_t>(command.target));
  changed.edges = std::move(edges);
  changed.expression = std::string(expression);
  changed.expressionDelay = period;
  doc.CommitChange();
  return GeneratorOutcome::Done;
}

// ---- Counter -----------------------------------------------------------------------------

std::optional<CounterCommand> BeginCounterCommand(const CPlsDoc& doc, const Selection& selection) {
  const int target = SelectedRowOfKind(doc, selection, KIND_BUS);
  if (target < 0) return std::nullopt;
  CounterCommand command;
  command.target = target;
  if (selection.IsWholeRows()) {
    command.start = 0;
    command.end = doc.ChartEndTime();
  } else {
    SelectedRange(doc, selection, command.start, command.end);
  }
  command.startRadix = doc.signals[static_cast<size_t>(target)].radix;
  command.periodText = FormatTime(doc.timeAxis.MainGridStep());
  return command;
}

GeneratorOutcome AcceptCounterDialog(ExpressionDrawContext& ctx, const CounterCommand& command,
                                     std::string_view startText, int startRadix, std::string_view incrementText,
                                     int incrementRadix, std::string_view periodText, GeneratorProgress* progress) {
  CPlsDoc& doc = ctx.doc;
  if (!IsRowOf(doc, command.target)) return GeneratorOutcome::Unchanged;
  const CSignal& row = doc.signals[static_cast<size_t>(command.target)];
  const uint64_t mask = BusMask(row.busWidth);
  uint64_t value = 0;
  if (!ParseBusValue(startText, startRadix, value) || value > mask) {
    Show(ctx, msg::CounterStartEntry);
    return GeneratorOutcome::Reopen;
  }
  int32_t increment = 0;
  if (!ParseRadixInt(incrementText, incrementRadix, increment)) {
    Show(ctx, msg::CounterIncrementEntry);
    return GeneratorOutcome::Reopen;
  }
  double period = 0;
  if (!ReadPeriod(periodText, period)) {
    Show(ctx, msg::PeriodEntry);
    return GeneratorOutcome::Reopen;
  }
  const double start = command.start, end = command.end;
  const double steps = std::floor((end - start) / period);
  if (!WithinEdgeLimit(ctx, steps + 2)) return GeneratorOutcome::Reopen;

  // One change point per period from the start, and one at the end that
  // carries the next value and marks the end of the stretch.
  const SEdge* model = TemplateAt(row, start);
  const EdgeStyle style = model ? model->Style() : row.RowEdgeStyle();
  const uint64_t total = static_cast<uint64_t>(std::max(steps, 0.0)) + 2;
  std::vector<SEdge> edges;
  edges.reserve(total);
  for (uint64_t k = 0;; ++k) {
    if (!Tell(progress, k, total)) return GeneratorOutcome::Unchanged;
    const double t = std::min(start + static_cast<double>(k) * period, end);
    edges.emplace_back(t - start, LV_BUS, style,
                       EdgeText(FormatBusValue(value, row.busWidth, row.radix, row.zeroPad != 0, row.underscore != 0)));
    if (t == end) break;
    value = (value + static_cast<uint64_t>(static_cast<int64_t>(increment))) & mask;
  }
  if (ctx.selection) ctx.selection->Clear();
  // A single change point is no stretch to draw (a range of no width).
  if (edges.size() < 2) return GeneratorOutcome::Unchanged;
  PlaceWaveform(ctx, command.target, start, 0, std::move(edges), Placement{});
  doc.CommitChange();
  return GeneratorOutcome::Done;
}

// ---- Clock count -------------------------------------------------------------------------

std::optional<ClockCountCommand> BeginClockCountCommand(const CPlsDoc& doc, const Selection& selection) {
  const int target = SelectedRowOfKind(doc, selection, KIND_CLOCK);
  if (target < 0) return std::nullopt;
  ClockCountCommand command;
  command.target = target;
  if (selection.IsWholeRows()) {
    const CSignal& row = doc.signals[static_cast<size_t>(target)];
    command.start = 0;
    command.end = row.edges.empty() ? 0 : row.edges.back().time;
  } else {
    SelectedRange(doc, selection, command.start, command.end);
  }
  return command;
}

namespace {

// Writes `text(edge)` into every change point of the range, giving whether
// any text changed.
template <class Text>
bool RewriteTexts(CPlsDoc& doc, const ClockCountCommand& command, Text text) {
  if (!IsRowOf(doc, command.target)) return false;
  CSignal& row = doc.signals.Mutable(static_cast<size_t>(command.target));
  bool changed = false;
  for (SEdge& edge : row.edges) {
    if (!(edge.time >= command.start && edge.time < command.end)) continue;
    std::string wanted = text(edge);
    if (edge.text.view() == wanted) continue;
    edge.text = wanted;
    changed = true;
  }
  return changed;
}

bool Counted(int32_t value, int target) {
  switch (target) {
    case COUNT_H_PULSES: return value == LV_H;
    case COUNT_L_PULSES: return value == LV_L;
    default: return value == LV_H || value == LV_L;
  }
}

}  // namespace

GeneratorOutcome AcceptClockCount(CPlsDoc& doc, const ClockCountCommand& command, std::string_view initialText,
                                  int countTarget) {
  if (!IsRowOf(doc, command.target)) return GeneratorOutcome::Unchanged;
  long long count = AtoI(initialText);
  bool changed = RewriteTexts(doc, command, [&](const SEdge& edge) {
    return Counted(edge.value(), countTarget) ? std::to_string(count++) : std::string();
  });
  // The numbers are written under the level: the row grows to show them.
  CSignal& row = doc.signals.Mutable(static_cast<size_t>(command.target));
  const int wanted = 2 * row.fontHeight + 18;
  if (row.rowHeight < wanted) {
    const RowHeightChange grown{command.target, row.rowHeight, wanted};
    row.rowHeight = wanted;
    MoveAnnotationsWithRows(doc, {grown});
    changed = true;
  }
  if (!changed) return GeneratorOutcome::Unchanged;
  doc.CommitChange();
  return GeneratorOutcome::Done;
}

GeneratorOutcome ClearClockCount(CPlsDoc& doc, const ClockCountCommand& command) {
  if (!RewriteTexts(doc, command, [](const SEdge&) { return std::string(); })) return GeneratorOutcome::Unchanged;
  doc.CommitChange();
  return GeneratorOutcome::Done;
}

// ---- Sine rows ------------------------------------------------------------------------------

namespace {

// A sine row's new change points take the first one's look (the attenuation
// included) unless told otherwise.
SEdge SinePoint(const CSignal& row, double t, std::string text) {
  SEdge edge = row.edges.empty() ? SEdge(t, 0, row.RowEdgeStyle()) : row.edges.front();
  edge.time = t;
  edge.text = text;
  return edge;
}

// Replaces the change points of (from, to] of a sine row by one at `from`
// and one at `to`. `atFrom` changes the change point at `from` (kept or
// new); the one at `to` resumes the text (the period) of the last change
// point in force before `to`, and its look too unless `firstLook` asks for
// the first change point's; but where no change point follows `to` and `to`
// is not before the row's end, the end moves to `to` instead.
template <class AtFrom>
void RewriteSineStretch(CSignal& row, double from, double to, bool firstLook, AtFrom atFrom) {
  EdgeList kept;
  kept.reserve(row.edges.size() + 2);
  SEdge resume = SinePoint(row, to, "");
  bool haveResume = false;
  size_t i = 0;
  for (; i < row.edges.size() && row.edges[i].time <= from; ++i) kept.push_back(row.edges[i]);
  if (!kept.empty()) {
    resume = kept.back();
    haveResume = true;
  }
  for (; i < row.edges.size() && row.edges[i].time <= to; ++i) {
    resume = row.edges[i];
    haveResume = true;
  }
  if (!kept.empty() && kept.back().time == from) {
    atFrom(kept.back());
  } else {
    SEdge inserted = SinePoint(row, from, "");
    atFrom(inserted);
    kept.push_back(inserted);
  }
  const bool followed = i < row.edges.size();
  if (followed || to < row.endTime) {
    SEdge back = haveResume && !firstLook ? resume : SinePoint(row, to, "");
    back.text = haveResume ? resume.text : EdgeText();
    if (kept.back().time == to) {
      kept.back().SetLookId(back.LookId());
      kept.back().text = back.text;
    } else {
      back.time = to;
      kept.push_back(back);
    }
  } else {
    row.endTime = to;
  }
  for (; i < row.edges.size(); ++i) kept.push_back(row.edges[i]);
  row.edges = std::move(kept);
}

int32_t Attenuation(const SEdge& edge) { return edge.value(); }

}  // namespace

std::optional<SineHereCommand> BeginSineHereCommand(const CPlsDoc& doc, const HerePoint& here) {
  if (here.row < 0 || static_cast<size_t>(here.row) >= doc.signals.size()) return std::nullopt;
  const CSignal& row = doc.signals[static_cast<size_t>(here.row)];
  if (row.kind != KIND_SINE) return std::nullopt;
  SineHereCommand command;
  command.target = here.row;
  command.t0 = here.time + doc.timeAxis.originTime;
  const SEdge* segment = TemplateAt(row, command.t0);
  command.periodText = FormatFrequency(segment ? SinePeriodOf(*segment) : 0);
  return command;
}

GeneratorOutcome AcceptSineHereDialog(ExpressionDrawContext& ctx, const SineHereCommand& command,
                                      std::string_view periodText, std::string_view countText) {
  CPlsDoc& doc = ctx.doc;
  if (!IsRowOf(doc, command.target)) return GeneratorOutcome::Unchanged;
  double period = 0;
  if (!ReadSinePeriod(ctx, periodText, period)) return GeneratorOutcome::Reopen;
  const double count = AtoF(countText);
  if (!(count > 0)) {
    Show(ctx, msg::SineCountEntry);
    return GeneratorOutcome::Reopen;
  }
  const double t0 = command.t0;
  const double t1 = t0 + count * period;
  if (!std::isfinite(t1)) {
    Show(ctx, msg::SineCountEntry);
    return GeneratorOutcome::Reopen;
  }
  CSignal& row = doc.signals.Mutable(static_cast<size_t>(command.target));
  // The new stretch keeps the first change point's attenuation; the old
  // period (the one in force at t1) resumes after it.
  const std::string text = FormatNumber(period);
  RewriteSineStretch(row, t0, t1, true, [&](SEdge& edge) { edge.text = text; });
  doc.CommitChange();
  return GeneratorOutcome::Done;
}

std::optional<SineRangeCommand> BeginSineRangeCommand(const CPlsDoc& doc, const Selection& selection) {
  const int target = SelectedRowOfKind(doc, selection, KIND_SINE);
  if (target < 0) return std::nullopt;
  const CSignal& row = doc.signals[static_cast<size_t>(target)];
  SineRangeCommand command;
  command.target = target;
  if (selection.IsWholeRows()) {
    command.t1 = 0;
    command.t2 = row.endTime;
  } else {
    SelectedRange(doc, selection, command.t1, command.t2);
  }
  const SEdge* segment = TemplateAt(row, command.t1);
  command.periodText = FormatFrequency(segment ? SinePeriodOf(*segment) : 0);
  command.amplitudeText = std::to_string(100 - (segment ? Attenuation(*segment) : 0));
  return command;
}

GeneratorOutcome AcceptSineRangeDialog(ExpressionDrawContext& ctx, const SineRangeCommand& command,
                                       std::string_view periodText, std::string_view amplitudeText) {
  CPlsDoc& doc = ctx.doc;
  if (!IsRowOf(doc, command.target)) return GeneratorOutcome::Unchanged;
  double period = 0;
  if (!ReadSinePeriod(ctx, periodText, period)) return GeneratorOutcome::Reopen;
  int32_t amplitude = -1;
  if (!ParseRadixInt(TrimBlanks(amplitudeText), RADIX_DEC, amplitude) || amplitude < 0 || amplitude > 100) {
    Show(ctx, msg::SineAmplitudeEntry);
    return GeneratorOutcome::Reopen;
  }
  CSignal& row = doc.signals.Mutable(static_cast<size_t>(command.target));
  const std::string text = FormatNumber(period);
  RewriteSineStretch(row, command.t1, command.t2, false, [&](SEdge& edge) {
    edge.SetValue(100 - amplitude);
    edge.text = text;
  });
  doc.CommitChange();
  return GeneratorOutcome::Done;
}

// ---- Compression ------------------------------------------------------------------------------

bool CanCompress(const CPlsDoc& doc, const Selection& selection) { return !selection.Empty() && !doc.signals.empty(); }

namespace {

// The rows the compression scales: from the first to the last selected row.
void SelectedRowSpan(const CPlsDoc& doc, const Selection& selection, int& first, int& last) {
  const int count = static_cast<int>(doc.signals.size());
  if (selection.kind == SelectionKind::TimeOverAllRows || selection.allRows) {
    first = 0;
    last = count - 1;
    return;
  }
  first = std::max(std::min(selection.row1, selection.row2), 0);
  last = std::min(std::max(selection.row1, selection.row2), count - 1);
}

// The latest time a row's scaling would touch.
double LatestTime(const CSignal& row) {
  double latest = std::max(std::fabs(row.endTime), std::fabs(row.period) + std::fabs(row.phase));
  if (!row.edges.empty()) latest = std::max(latest, std::fabs(row.edges.back().time));
  for (const SMask& mask : row.masks) latest = std::max(latest, std::max(std::fabs(mask.start), std::fabs(mask.end)));
  return latest;
}

// Scales one row from time 0. Every change point moves, the first as well:
// it lies at 0 on every row the editor makes, and one that does not would
// otherwise end up after the others when compressing.
bool ScaleRow(CSignal& row, double factor) {
  for (SMask& mask : row.masks) {
    mask.start *= factor;
    mask.end *= factor;
  }
  switch (row.kind) {
    case KIND_CLOCK:
      row.period *= factor;
      row.phase *= factor;
      row.endTime *= factor;
      if (!row.periodText.empty()) row.periodText = FormatFrequency(row.period);
      return true;
    case KIND_SINE:
      row.endTime *= factor;
      for (SEdge& edge : row.edges) {
        edge.time *= factor;
        edge.text = FormatNumber(SinePeriodOf(edge) * factor);
      }
      return true;
    case KIND_SIGNAL:
    case KIND_BUS:
    case KIND_CAPACITOR:
    case KIND_PATTERN:
      for (SEdge& edge : row.edges) edge.time *= factor;
      return true;
    default: return false;
  }
}

// Times beyond this many picoseconds (about eleven days) are far outside
// any chart, and their sums and pixel positions lose all precision.
constexpr double kLatestScaledTime = 1e18;

}  // namespace

GeneratorOutcome AcceptCompressDialog(ExpressionDrawContext& ctx, std::string& factorText, double viewRightTime) {
  CPlsDoc& doc = ctx.doc;
  const double factor = AtoF(factorText);
  if (!(factor > 0) || !std::isfinite(factor)) {
    Show(ctx, msg::CompressFactorEntry);
    factorText = "1";
    return GeneratorOutcome::Reopen;
  }
  if (factor == 1 || !ctx.selection || !CanCompress(doc, *ctx.selection)) return GeneratorOutcome::Unchanged;
  int first = 0, last = -1;
  SelectedRowSpan(doc, *ctx.selection, first, last);
  for (int i = first; i <= last; ++i) {
    if (LatestTime(doc.signals[static_cast<size_t>(i)]) * factor > kLatestScaledTime) {
      Show(ctx, msg::CompressFactorTooLarge);
      return GeneratorOutcome::Reopen;
    }
  }
  // A clock compressed to a tiny period would be regenerated with that many
  // more change points up to the view's edge or the chart's end.
  const double reach = std::max(viewRightTime, doc.EndTimeWithoutClocks() * std::max(factor, 1.0));
  for (int i = first; i <= last; ++i) {
    const CSignal& row = doc.signals[static_cast<size_t>(i)];
    if (row.kind != KIND_CLOCK || !(row.period > 0)) continue;
    const double until = row.lengthMode == 0 ? row.endTime * factor : reach;
    if (!WithinEdgeLimit(ctx, 2 * std::ceil(until / (row.period * factor)) + 2)) return GeneratorOutcome::Reopen;
  }
  bool changed = false, clocks = false;
  for (int i = first; i <= last; ++i) {
    const int32_t kind = doc.signals[static_cast<size_t>(i)].kind;
    if (kind == KIND_ROW) continue;
    changed = ScaleRow(doc.signals.Mutable(static_cast<size_t>(i)), factor) || changed;
    clocks = clocks || kind == KIND_CLOCK;
  }
  if (!changed) return GeneratorOutcome::Unchanged;
  if (clocks) doc.ExtendClocks(viewRightTime);
  doc.CommitChange();
  return GeneratorOutcome::Done;
}

}  // namespace pulsor
