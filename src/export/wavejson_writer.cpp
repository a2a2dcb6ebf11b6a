#include "export/wavejson_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "document/atomic_file.h"
#include "export/export_messages.h"
#include "export/hdl_writer.h"
#include "model/signal.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {

// ---- Options ------------------------------------------------------------------------

WaveJsonExportOptions WaveJsonExportOptions::FromSettings(const ExportSettings& settings) {
  WaveJsonExportOptions options;
  options.period = settings.wavejsonPeriod;
  options.signalText = settings.wavejsonSignals;
  options.fromOrigin = settings.wavejsonFromOrigin != 0;
  options.area = settings.area;
  return options;
}

void WaveJsonExportOptions::Store(ExportSettings& settings) const {
  settings.wavejsonPeriod = period;
  settings.wavejsonSignals = signalText;
  settings.wavejsonFromOrigin = fromOrigin ? 1 : 0;
  settings.area = area;
}

namespace {

// Times closer to a sampling instant than this share of the period count as
// on it: chart times are doubles, and 3 * 3.3ns is not exactly 9.9ns.
constexpr double kOnSample = 1e-6;

// ---- JSON text ----------------------------------------------------------------------

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20 || u == 0x7F) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Half-periods as a JSON number: 3 gives 1.5, 4 gives 2.
std::string HalfUnits(int64_t halves) {
  std::string text = std::to_string(halves / 2);
  if (halves % 2 != 0) text += ".5";
  return text;
}

// ---- What the format cannot hold ------------------------------------------------------

struct Losses {
  std::vector<std::string> betweenSamples;  // "NAME (time)"
  std::vector<std::string> slopes;
  std::vector<std::string> noCharacter;
  std::vector<std::string> masks;
  std::vector<std::string> blankRows;
};

std::string JoinList(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ", ";
    text += item;
  }
  return text;
}

std::vector<std::string> LossWarnings(const Losses& losses, const CPlsDoc& doc) {
  std::vector<std::string> warnings;
  auto add = [&warnings](std::string_view pattern, const std::vector<std::string>& rows) {
    if (!rows.empty()) warnings.push_back(FillText(pattern, JoinList(rows)));
  };
  add(msg::WaveJsonBetweenSamples, losses.betweenSamples);
  add(msg::WaveJsonSlopes, losses.slopes);
  add(msg::WaveJsonNoCharacter, losses.noCharacter);
  add(msg::WaveJsonMasks, losses.masks);
  add(msg::WaveJsonBlankRows, losses.blankRows);
  if (!doc.marks.empty() || !doc.comments.empty() || !doc.cursors.empty()) {
    warnings.emplace_back(msg::WaveJsonNotWritten);
  }
  return warnings;
}

// ---- Sampling -----------------------------------------------------------------------

struct Sampling {
  double start = 0.0;   // absolute time of the first character
  double period = 0.0;  // P
  int64_t count = 0;    // characters of a row written at P
};

// The change point whose value holds at t. A row's last change point only
// marks where its waveform ends, so past it the value before it goes on.
int EdgeInForce(const CSignal& row, double t) {
  int value = -1;
  std::string text;
  int k = row.ValueAt(t, value, text);
  if (k >= 0 && row.edges.size() >= 2 && static_cast<size_t>(k) + 1 == row.edges.size()) --k;
  return k;
}

// The character of a level; false when the format has none for it (then x).
bool LevelChar(int value, bool arrow, char& c) {
  switch (value) {
    case LV_L: c = arrow ? 'L' : '0'; return true;
    case LV_H: c = arrow ? 'H' : '1'; return true;
    case LV_Z: c = 'z'; return true;
    case LV_X: c = 'x'; return true;
    case LV_ALH: c = 'u'; return true;
    case LV_AHL: c = 'd'; return true;
    default: c = 'x'; return false;
  }
}

char BusChar(int32_t color) {
  for (size_t d = 0; d < kWaveJsonDigitColors.size(); ++d) {
    if (kWaveJsonDigitColors[d] == color) return static_cast<char>('2' + d);
  }
  return '=';
}

struct SampledWave {
  std::string wave;
  std::vector<std::string> data;
  bool lostValue = false;
};

SampledWave SampleRow(const CSignal& row, const Sampling& sampling) {
  SampledWave out;
  out.wave.reserve(static_cast<size_t>(sampling.count));
  const bool bus = row.kind == KIND_BUS;
  int previousValue = -1;
  std::string_view previousText;
  for (int64_t i = 0; i < sampling.count; ++i) {
    const double t = sampling.start + (static_cast<double>(i) + kOnSample) * sampling.period;
    const int k = EdgeInForce(row, t);
    if (k < 0) {
      // Before the row's first change point: nothing known.
      out.wave += (i == 0 || previousValue != LV_X) ? 'x' : '.';
      previousValue = LV_X;
      previousText = {};
      continue;
    }
    const SEdge& edge = row.edges[static_cast<size_t>(k)];
    const int value = edge.value();
    const std::string_view text = edge.text.view();
    const bool busValue = bus && value == LV_BUS;
    const bool changed = i == 0 || value != previousValue || (busValue && text != previousText);
    previousValue = value;
    previousText = text;
    if (!changed) {
      out.wave += '.';
    } else if (busValue) {
      out.wave += BusChar(edge.color());
      out.data.emplace_back(text);
    } else {
      char c = 'x';
      if (!LevelChar(value, edge.arrow() != 0, c)) out.lostValue = true;
      out.wave += c;
    }
  }
  return out;
}

// The first change point inside the sampled span that lies between two
// sampling instants; false when every change falls on one.
bool FirstChangeBetweenSamples(const CSignal& row, const Sampling& sampling, double& time) {
  const double end = sampling.start + static_cast<double>(sampling.count) * sampling.period;
  // The first change point is where the row starts, the last where it ends.
  for (size_t k = 1; k + 1 < row.edges.size(); ++k) {
    const double t = row.edges[k].time;
    if (t <= sampling.start || t >= end) continue;
    const double steps = (t - sampling.start) / sampling.period;
    if (std::fabs(steps - std::round(steps)) > kOnSample) {
      time = t;
      return true;
    }
  }
  return false;
}

// The renderer draws every edge with one slant of its own; an edge drawn
// flatter than the chart's default angle shows a rise or fall that takes
// time, which the format cannot hold.
bool HasSlopes(const CSignal& row) {
  constexpr int32_t kDefaultEdgeAngle = 75;
  for (size_t k = 1; k < row.edges.size(); ++k) {
    if (row.edges[k].edgeAngle() < kDefaultEdgeAngle) return true;
  }
  return false;
}

// ---- Regular clocks -------------------------------------------------------------------

// A clock written as one clock character: `p` or `n` (upper case with its
// arrows), each character lasting `period` times P, shifted left by `halves`
// half P.
struct ClockForm {
  char c = 'p';
  int64_t period = 1;
  int64_t halves = 0;
};

// A clock is regular when the format draws it exactly: duty 50 %, a period
// that is a whole multiple of P, a phase (seen from the first sampling
// instant) that is a whole multiple of P/2, and no end before the sampled
// span's end. Any other clock is sampled like a logic row.
bool RegularClock(const CSignal& row, const Sampling& sampling, double originTime, ClockForm& form) {
  if (row.kind != KIND_CLOCK || row.duty != 50.0 || !std::isfinite(row.period) || row.period <= 0) return false;
  const double ratio = row.period / sampling.period;
  const double periods = std::round(ratio);
  if (periods < 1 || std::fabs(ratio - periods) > kOnSample * ratio || periods > 1e9) return false;
  const double end = sampling.start + static_cast<double>(sampling.count) * sampling.period;
  if (row.lengthMode == 0 && row.endTime < end) return false;

  // The clock's pattern begins with startLogic at firstEdge + j * period; the
  // format's `phase` shifts a wave left, by the pattern's offset at the
  // first sampling instant.
  const double firstEdge = row.phase + (row.basePosition == 1 ? originTime : 0.0);
  double shift = std::fmod(sampling.start - firstEdge, row.period);
  if (shift < 0) shift += row.period;
  const double halvesExact = 2.0 * shift / sampling.period;
  const double halvesRounded = std::round(halvesExact);
  if (std::fabs(halvesExact - halvesRounded) > kOnSample * std::max(1.0, halvesExact)) return false;

  const auto perPeriod = static_cast<int64_t>(periods);
  int64_t halves = static_cast<int64_t>(halvesRounded) % (2 * perPeriod);
  bool high = row.startLogic == 1;
  // Half a period on, the clock is the other clock character.
  if (halves >= perPeriod) {
    halves -= perPeriod;
    high = !high;
  }
  const bool arrows = row.arrow != 0;
  form.c = high ? (arrows ? 'P' : 'p') : (arrows ? 'N' : 'n');
  form.period = perPeriod;
  form.halves = halves;
  return true;
}

// ---- Rows and groups --------------------------------------------------------------------

struct RowItem {
  std::vector<std::string> groups;  // the dotted prefix of the name
  std::string leaf;                 // the rest
  std::string fields;               // the members after "name" (", \"wave\": ...")
  bool named = true;
};

// "A.B.c" is c in group B in group A. A name with an empty part ("A..c",
// ".c", "c.") keeps its dots.
void SplitName(const std::string& name, RowItem& item) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t dot = name.find('.', from);
    parts.push_back(name.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  const bool usable = parts.size() >= 2 && std::none_of(parts.begin(), parts.end(), [](const std::string& p) {
                        return p.empty();
                      });
  if (!usable) {
    item.leaf = name;
    return;
  }
  item.leaf = parts.back();
  parts.pop_back();
  item.groups = std::move(parts);
}

std::string RowFields(const std::string& wave, const std::vector<std::string>& data, const ClockForm* clock) {
  std::string fields = ", \"wave\": " + JsonString(wave);
  if (!data.empty()) {
    fields += ", \"data\": [";
    for (size_t k = 0; k < data.size(); ++k) {
      if (k > 0) fields += ", ";
      fields += JsonString(data[k]);
    }
    fields += "]";
  }
  if (clock != nullptr && clock->period != 1) fields += ", \"period\": " + std::to_string(clock->period);
  if (clock != nullptr && clock->halves != 0) fields += ", \"phase\": " + HalfUnits(clock->halves);
  return fields;
}

RowItem MakeRowItem(const CSignal& row, const Sampling& sampling, double originTime, Losses& losses) {
  RowItem item;
  const std::string listed = FirstNameLine(row.name);
  if (row.IsTimeScaleRow()) {
    item.named = false;
    return item;
  }
  SplitName(row.name, item);
  if (!row.HasWaveform()) return item;
  if (row.kind != KIND_SIGNAL && row.kind != KIND_CLOCK && row.kind != KIND_BUS) {
    losses.blankRows.push_back(listed);
    return item;
  }

  ClockForm clock;
  if (RegularClock(row, sampling, originTime, clock)) {
    const int64_t chars = (sampling.count + clock.period - 1) / clock.period;
    item.fields = RowFields(clock.c + std::string(static_cast<size_t>(chars - 1), '.'), {}, &clock);
  } else {
    const SampledWave sampled = SampleRow(row, sampling);
    item.fields = RowFields(sampled.wave, sampled.data, nullptr);
    if (sampled.lostValue) losses.noCharacter.push_back(listed);
    double between = 0.0;
    if (FirstChangeBetweenSamples(row, sampling, between)) {
      losses.betweenSamples.push_back(listed + " (" + FormatTime(between - originTime) + ")");
    }
    if (HasSlopes(row)) losses.slopes.push_back(listed);
  }
  if (!row.masks.empty()) losses.masks.push_back(listed);
  return item;
}

std::string Indent(int depth) { return std::string(static_cast<size_t>(2 * (depth + 1)), ' '); }

std::string RowText(const RowItem& item, size_t depth, int indent) {
  if (!item.named) return Indent(indent) + "{}";
  std::string name;
  for (size_t g = depth; g < item.groups.size(); ++g) name += item.groups[g] + ".";
  name += item.leaf;
  if (name.empty() && item.fields.empty()) return Indent(indent) + "{}";
  return Indent(indent) + "{\"name\": " + JsonString(name) + item.fields + "}";
}

bool InGroup(const RowItem& item, size_t depth, const std::string& group) {
  return item.named && item.groups.size() > depth && item.groups[depth] == group;
}

// The items [begin, end) at group depth `depth`: a run of two or more
// adjacent rows that share the next part of their prefix becomes a group
// list; a row alone keeps its dots.
std::vector<std::string> GroupItems(const std::vector<RowItem>& items, size_t begin, size_t end, size_t depth) {
  std::vector<std::string> out;
  const int indent = static_cast<int>(depth);
  size_t i = begin;
  while (i < end) {
    const RowItem& item = items[i];
    size_t j = i + 1;
    if (item.named && item.groups.size() > depth) {
      while (j < end && InGroup(items[j], depth, item.groups[depth])) ++j;
    }
    if (j - i >= 2) {
      std::string group = Indent(indent) + "[" + JsonString(item.groups[depth]);
      for (const std::string& member : GroupItems(items, i, j, depth + 1)) group += ",\n" + member;
      group += "\n" + Indent(indent) + "]";
      out.push_back(std::move(group));
    } else {
      out.push_back(RowText(item, depth, indent));
    }
    i = j;
  }
  return out;
}

// The zoom: one period P is 20 * hscale pixels.
int HScale(const CPlsDoc& doc, double period) {
  const double timePerPixel = TimePerPixel(doc);
  if (!(timePerPixel > 0) || !std::isfinite(timePerPixel)) return 1;
  const double scale = std::round(period / timePerPixel / 20.0);
  return static_cast<int>(std::clamp(std::isfinite(scale) ? scale : 1.0, 1.0, 1000.0));
}

// The rows to write: the listed ones, or every row.
bool RowsToWrite(const CPlsDoc& doc, const std::string& signalText, std::vector<int>& rows, std::string& message) {
  if (TrimBlanks(signalText).empty()) {
    for (size_t i = 0; i < doc.signals.size(); ++i) rows.push_back(static_cast<int>(i));
    return true;
  }
  const HdlSignalSelection selection = SelectHdlSignals(signalText, doc.signals);
  if (!selection.ok()) {
    message = selection.message;
    return false;
  }
  for (const HdlSignalItem& item : selection.items) rows.push_back(item.index);
  return true;
}

}  // namespace

WaveJsonText MakeWaveJsonText(CPlsDoc& doc, const WaveJsonExportOptions& options) {
  WaveJsonText result;
  std::vector<int> rows;
  if (!RowsToWrite(doc, options.signalText, rows, result.message)) return result;

  Sampling sampling;
  sampling.period = options.period != 0.0 ? options.period : doc.timeAxis.MainGridStep();
  if (!(sampling.period > 0) || !std::isfinite(sampling.period)) {
    result.message = std::string(msg::WaveJsonBadPeriod);
    return result;
  }

  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  const HdlRange range = ResolveHdlRange(doc, options.fromOrigin, options.area);
  if (!range.ok()) {
    result.message = range.message;
    return result;
  }
  // Written as a negation so that an overflow to infinity is refused too.
  const double characters = std::ceil((range.end - range.start) / sampling.period - kOnSample);
  if (!(characters <= static_cast<double>(kWaveJsonMaxSamples))) {
    result.message = FillText(msg::WaveJsonTooManySamples, FormatNumber(characters));
    return result;
  }
  sampling.start = range.start;
  sampling.count = std::max<int64_t>(1, static_cast<int64_t>(characters));
  if (options.area.mode != AREA_RANGE) {
    // The whole chart is sampled on the grid of the time origin, from its
    // first instant at or after 0.
    const double shift = std::fmod(doc.timeAxis.originTime, sampling.period);
    sampling.start = shift < 0 ? shift + sampling.period : shift;
    sampling.count = std::max<int64_t>(
        1, static_cast<int64_t>(std::ceil((range.end - sampling.start) / sampling.period - kOnSample)));
  }

  Losses losses;
  std::vector<RowItem> items;
  items.reserve(rows.size());
  for (const int index : rows) {
    items.push_back(MakeRowItem(doc.signals[static_cast<size_t>(index)], sampling, doc.timeAxis.originTime, losses));
  }

  std::string& text = result.text;
  text = "{\"signal\": [\n";
  const std::vector<std::string> lines = GroupItems(items, 0, items.size(), 0);
  for (size_t k = 0; k < lines.size(); ++k) text += lines[k] + (k + 1 < lines.size() ? ",\n" : "\n");
  text += "],\n\"config\": {\"hscale\": " + std::to_string(HScale(doc, sampling.period)) + "}}\n";
  result.warnings = LossWarnings(losses, doc);
  return result;
}

ExportResult WriteWaveJson(CPlsDoc& doc, const WaveJsonExportOptions& options, const std::string& path) {
  WaveJsonText made = MakeWaveJsonText(doc, options);
  if (!made.ok()) return ExportResult::MustCorrect(made.message);
  if (path.empty()) return ExportResult::MustCorrect(msg::NoOutputFile);
  if (!WriteFileAtomically(path, made.text)) return ExportResult::MustCorrect(msg::OutputNotCreated);
  ExportResult result = ExportResult::Completed(ExportTitle(ExportFormat::WaveJson, path));
  result.warnings = std::move(made.warnings);
  return result;
}

}  // namespace pulsor
