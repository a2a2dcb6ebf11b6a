#include "import/psml_reader.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "document/chart_ops.h"
#include "document/encoding.h"
#include "import/import_messages.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"

namespace pulsor {
namespace {

constexpr std::string_view kReaderName = "LoadByPSML";

// A manuscript is drawn by hand, a line at most a few hundred characters
// wide. A line of a million is not a manuscript, and its periods and labels
// would cost far more than the file.
constexpr size_t kMaxLineLength = size_t{1} << 20;
// Every label becomes a text box of its own (some hundred bytes, and a
// measurement with the screen's font); no chart shows this many.
constexpr size_t kMaxLabels = size_t{1} << 18;

// The set-up lines and what they give when a manuscript has none.
struct PsmlSettings {
  int step = 10;        // pixels per character
  int lineHeight = 10;  // font height of names and labels
  int lineSkip = 20;    // row height
  int edgeAngle = 75;
  int32_t signalColor = 0;
  int32_t gridColor = 255;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int32_t Rgb(std::string_view r, std::string_view g, std::string_view b) {
  // Each part modulo 256: only its low byte counts, for negative numbers too.
  auto part = [](std::string_view text) { return static_cast<int32_t>(static_cast<uint8_t>(AtoI(text))); };
  return part(r) | (part(g) << 8) | (part(b) << 16);
}

int SlantAngle(double slant) {
  if (slant < 0.15) return 90;
  if (slant < 0.6) return 75;
  return 45;
}

// One "@" line. Lines of a single token, unknown names and colours with too
// few numbers change nothing.
void ApplyDirective(std::string_view line, PsmlSettings& settings) {
  const std::vector<std::string_view> tokens = SplitBlanks(line);
  if (tokens.size() < 2) return;
  const std::string_view name = tokens[0];
  if (name == "@step") {
    settings.step = AtoI(tokens[1]);
  } else if (name == "@lineheight") {
    settings.lineHeight = ClampFontHeight(AtoI(tokens[1]));
  } else if (name == "@lineskip") {
    settings.lineSkip = ClampLength(AtoI(tokens[1]));
  } else if (name == "@slant") {
    settings.edgeAngle = SlantAngle(AtoF(tokens[1]));
  } else if (name == "@signalline" || name == "@gridline") {
    if (tokens.size() < 5) return;
    (name == "@signalline" ? settings.signalColor : settings.gridColor) = Rgb(tokens[1], tokens[2], tokens[3]);
  }
}

// ---- Lines of the file ------------------------------------------------------------

enum class ReadEnd { Done, ReadError, LineTooLong, Cancelled };

// Hands every line of the file to `visit`, without its line feed and a
// carriage return before it, trimmed of blanks and tabs at both ends; empty
// lines are skipped. `lineNumber` counts every line of the file. Progress
// runs from `from` to `to` over the file.
template <class Visit>
ReadEnd ReadLines(const std::string& path, ImportProgress* progress, double from, double to, int64_t& lineNumber,
                  Visit& visit) {
  lineNumber = 0;
  const LineReadEnd end = ForEachFileLine(path, kMaxLineLength, progress, from, to, [&](std::string_view text) {
    ++lineNumber;
    // A byte-order mark is how some editors start a UTF-8 file.
    if (lineNumber == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (!text.empty()) visit(text);
    return visit.ok();
  });
  switch (end) {
    case LineReadEnd::Done:
    case LineReadEnd::Stopped: return ReadEnd::Done;
    case LineReadEnd::LineTooLong: ++lineNumber; return ReadEnd::LineTooLong;
    case LineReadEnd::Cancelled: return ReadEnd::Cancelled;
    default: return ReadEnd::ReadError;
  }
}

// A hand-written text holds blanks, tabs and line ends, perhaps a form feed
// or the old end-of-file mark, but no other control character.
bool HasBinaryBytes(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\f' && byte != '\v' && byte != 0x1A) return true;
  }
  return false;
}

// ---- Pass 1: the set-up lines, and what the file is written in --------------------

struct FirstPass {
  PsmlSettings settings;
  bool utf8 = true;
  bool binary = false;
  int64_t binaryLine = 0;
  int64_t* lineNumber = nullptr;

  bool ok() const { return !binary; }
  void operator()(std::string_view line) {
    if (HasBinaryBytes(line)) {
      binary = true;
      binaryLine = *lineNumber;
      return;
    }
    if (utf8 && !IsValidUtf8(line)) utf8 = false;
    if (line.front() == '@') ApplyDirective(line, settings);
  }
};

// ---- Walking a wave -----------------------------------------------------------------

bool IsWaveChar(char c) {
  switch (c) {
    case '_':
    case '~':
    case '-':
    case 'X':
    case '=':
    case ':':
    case '|':
    case '"': return true;
    default: return false;
  }
}

// The label text without its alignment prefix, and the alignment.
PsmlWave::Label MakeLabel(int64_t position, std::string text) {
  PsmlWave::Label label;
  label.position = position;
  if (text.starts_with("_<_")) {
    label.align = PsmlWave::ALIGN_AFTER_CHANGE;
    text.erase(0, 3);
  } else if (text.starts_with("_>_")) {
    label.align = PsmlWave::ALIGN_BEFORE_CHANGE;
    text.erase(0, 3);
  }
  label.text = std::move(text);
  return label;
}

// ---- Pass 2: the rows ---------------------------------------------------------------

class PsmlBuilder {
 public:
  PsmlBuilder(const CPlsDoc& doc, const PsmlSettings& settings, double period, TextMeasure& measure, bool utf8)
      : settings_(settings), period_(period), measure_(measure), utf8_(utf8) {
    font_.face = DefaultFontFace;
    font_.height = settings.lineHeight;
    font_.weight = kImportFontWeight;
    firstRowTop_ = RowTopContentY(doc, static_cast<int>(std::min<size_t>(doc.signals.size(), INT32_MAX)));
    style_ = EdgeStyle{settings.signalColor, 1, 0, 0, settings.edgeAngle};
  }

  bool ok() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }

  void operator()(std::string_view line) {
    if (line.front() == '#' || line.front() == '@') return;
    const std::string text = utf8_ ? std::string(line) : DecodeCp932(line);
    std::string_view rest(text);
    size_t nameEnd = 0;
    while (nameEnd < rest.size() && !IsBlank(rest[nameEnd])) ++nameEnd;
    const std::string_view name = rest.substr(0, nameEnd);
    AddLine(name, ParsePsmlWave(rest.substr(nameEnd)));
  }

  // Moves everything built into the chart and sets the chart up.
  void Finish(CPlsDoc& doc) {
    double end = doc.ChartEndTime();
    for (const CSignal& row : rows_) end = std::max(end, row.edges.back().time);
    end = std::max(end, static_cast<double>(longest_) * period_);
    for (CSignal& row : rows_) {
      if (row.edges.back().time < end) {
        SEdge last = row.edges.back();
        last.time = end;
        row.edges.push_back(std::move(last));
      }
      doc.signals.push_back(std::move(row));
    }
    for (SComment& label : labels_) doc.comments.push_back(std::move(label));
    AddMarks(doc);
    SetLayout(doc);
    doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  }

  size_t RowCount() const { return rows_.size(); }

 private:
  double TimeAt(int64_t position) const { return static_cast<double>(position) * period_; }

  void AddLine(std::string_view name, const PsmlWave& wave) {
    if (wave.changes.empty()) return;
    if (labels_.size() + wave.labels.size() > kMaxLabels) {
      failure_ = std::string(msg::PsmlTooManyLabels);
      return;
    }
    const bool bits = std::all_of(wave.changes.begin(), wave.changes.end(), [](const PsmlWave::Change& change) {
      return change.value == LV_L || change.value == LV_H;
    });
    SignalParams params = ImportSignalParams(bits ? KIND_SIGNAL : KIND_BUS, std::string(name), bits ? 1 : 32);
    if (!bits) params.radix = RADIX_HEX;
    params.fontHeight = settings_.lineHeight;
    params.color = settings_.signalColor;
    params.edgeAngle = settings_.edgeAngle;
    CSignal row = MakeSignal(params);
    row.rowHeight = settings_.lineSkip;
    row.edges.clear();
    row.edges.reserve(wave.changes.size() + 1);
    // The wave starts with its first value, even behind leading colons.
    std::vector<double> times;
    times.reserve(wave.changes.size());
    for (const PsmlWave::Change& change : wave.changes) {
      const double t = row.edges.empty() ? 0.0 : TimeAt(change.position);
      row.edges.emplace_back(t, change.value, style_);
      times.push_back(t);
    }
    for (const auto& [first, last] : wave.masks) row.masks.push_back(SMask{TimeAt(first), TimeAt(last)});

    const int rowIndex = static_cast<int>(rows_.size());
    const long long top = static_cast<long long>(firstRowTop_) + static_cast<long long>(rowIndex) * settings_.lineSkip +
                          settings_.lineSkip - settings_.lineHeight - 4;
    for (const PsmlWave::Label& label : wave.labels) AddLabel(label, wave.changes, times, ClampPosition(top));
    for (int64_t bar : wave.bars) bars_.insert(TimeAt(bar));

    widestName_ = std::max(widestName_, std::max(0, measure_.TextWidth(name, font_)));
    longest_ = std::max(longest_, wave.length);
    rows_.push_back(std::move(row));
  }

  // A label under the waveform, its top `top` pixels down the chart. Labels
  // written against a change stand 4 pixels off it; all others, and those
  // before the first or after the last change, start half a period before
  // their place.
  void AddLabel(const PsmlWave::Label& label, const std::vector<PsmlWave::Change>& changes,
                const std::vector<double>& times, int top) {
    if (label.text.empty()) return;
    const double pixel = period_ / settings_.step;
    const double width = std::max(0, measure_.TextWidth(label.text, font_)) * pixel;
    // The first change at or after the label's place is the one that follows
    // it; the one before that precedes it.
    const auto following =
        std::lower_bound(changes.begin(), changes.end(), label.position,
                         [](const PsmlWave::Change& change, int64_t p) { return change.position < p; });
    const bool inside = following != changes.begin() && following != changes.end();
    double t = TimeAt(label.position) - period_ / 2;
    if (inside && label.align == PsmlWave::ALIGN_AFTER_CHANGE) {
      t = times[static_cast<size_t>(following - changes.begin()) - 1] + 4 * pixel;
    } else if (inside && label.align == PsmlWave::ALIGN_BEFORE_CHANGE) {
      t = times[static_cast<size_t>(following - changes.begin())] - width - 4 * pixel;
    }
    SComment box;
    box.type = 0;
    box.time1 = t;
    box.time2 = t + width;
    box.y1 = top;
    box.y2 = ClampPosition(static_cast<long long>(top) + settings_.lineHeight);
    box.text = label.text;
    box.color = settings_.signalColor;
    box.lineWidth = 1;
    box.lineStyle = 3;  // a label, not a box: no frame
    box.fontFace = font_.face;
    box.fontHeight = font_.height;
    box.fontWeight = font_.weight;
    box.italic = 0;
    labels_.push_back(std::move(box));
  }

  // One mark per bar position, unless the chart has one there already; the
  // list stays in time order.
  void AddMarks(CPlsDoc& doc) const {
    if (bars_.empty()) return;
    std::set<double> taken;
    for (const SMark& mark : doc.marks) taken.insert(mark.time);
    for (double t : bars_) {
      if (taken.contains(t)) continue;
      SMark mark;
      mark.time = t;
      mark.color = settings_.gridColor;
      mark.lineWidth = 1;
      mark.lineStyle = 0;
      mark.flags = 4;  // the line only
      mark.labelOffset = 0;
      doc.marks.push_back(std::move(mark));
    }
    std::stable_sort(doc.marks.begin(), doc.marks.end(),
                     [](const SMark& a, const SMark& b) { return a.time < b.time; });
  }

  void SetLayout(CPlsDoc& doc) const {
    doc.numberColumnWidth = 0;
    doc.nameColumnWidth = ClampLength(static_cast<long long>(widestName_) + 8);
    doc.ioColumnWidth = 0;
    doc.logColumnWidth = 0;
    doc.frameStyle = 3;
    doc.rowLineStyle = 3;
    doc.columnLineStyle = 3;
    TimeAxis& axis = doc.timeAxis;
    if (axis.grids.empty()) axis.grids.emplace_back();
    axis.grids.front().step = period_;
    axis.grids.front().snap = 1;
    axis.grids.front().show = 0;
    SetImportZoom(doc, period_ / settings_.step);
  }

  const PsmlSettings& settings_;
  const double period_;
  TextMeasure& measure_;
  const bool utf8_;
  FontSpec font_;
  EdgeStyle style_;
  int firstRowTop_ = 0;
  std::vector<CSignal> rows_;
  std::vector<SComment> labels_;
  std::set<double> bars_;
  int widestName_ = 0;
  int64_t longest_ = 0;
  std::string failure_;
};

ImportResult ReadFailure(ReadEnd end, int64_t lineNumber) {
  switch (end) {
    case ReadEnd::Cancelled: return ImportResult::Cancelled();
    case ReadEnd::LineTooLong: return ImportResult::Failure(msg::PsmlLineTooLong, lineNumber);
    default: return ImportResult::Failure(msg::ImportFileNotOpened);
  }
}

}  // namespace

bool ReadPsmlPeriod(std::string_view entry, double& periodPs, std::string& message) {
  double period = 0.0;
  // A period of zero would stack every character on one instant.
  if (!ParsePeriod(entry, period) || !std::isfinite(period) || period == 0.0) {
    message = std::string(msg::ImportPeriodNotReadable);
    return false;
  }
  periodPs = std::fabs(period);
  message.clear();
  return true;
}

PsmlWave ParsePsmlWave(std::string_view wave) {
  PsmlWave result;
  int64_t p = 0;
  int32_t current = -1;   // no value yet
  char lastSetter = 0;    // the last character that set a value
  int64_t colonRun = -1;  // where the open colon run started
  auto endColonRun = [&]() {
    if (colonRun >= 0) result.masks.emplace_back(colonRun, p);
    colonRun = -1;
  };
  auto set = [&](int32_t value, bool always) {
    if (always || value != current) result.changes.push_back({p, value});
    current = value;
  };
  size_t i = 0;
  while (i < wave.size()) {
    const char c = wave[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    switch (c) {
      case '_':
      case '~':
      case '-':
      case 'X':
      case '=':
        endColonRun();
        if (c == '_')
          set(LV_L, false);
        else if (c == '~')
          set(LV_H, false);
        else if (c == '-')
          set(LV_Z, false);
        else if (c == 'X')
          set(LV_BUS, true);
        // "=" goes on with a bus value (or an either-level run) it follows;
        // after anything else it is a level that may be low or high.
        else if (lastSetter != 'X' && lastSetter != '=')
          set(LV_HL, true);
        lastSetter = c;
        ++p;
        ++i;
        break;
      case ':':
        if (colonRun < 0) colonRun = p;
        ++p;
        ++i;
        break;
      case '|':
        result.bars.push_back(p);
        ++i;
        break;
      case '"': {
        // UTF-8 never hides a quote inside a longer character.
        const size_t close = wave.find('"', i + 1);
        const size_t stop = close == std::string_view::npos ? wave.size() : close;
        result.labels.push_back(MakeLabel(p, std::string(wave.substr(i + 1, stop - i - 1))));
        i = close == std::string_view::npos ? wave.size() : close + 1;
        break;
      }
      default: {
        std::string text;
        while (i < wave.size() && !IsWaveChar(wave[i])) {
          if (!IsBlank(wave[i])) text += wave[i];
          ++i;
        }
        result.labels.push_back(MakeLabel(p, std::move(text)));
        break;
      }
    }
  }
  endColonRun();
  result.length = p;
  return result;
}

ImportResult LoadByPSML(CPlsDoc& doc, const std::string& path, double periodPs, TextMeasure* measure,
                        ImportProgress* progress) {
  if (!std::isfinite(periodPs) || periodPs <= 0.0) return ImportResult::Failure(msg::ImportPeriodNotReadable);
  if (path.empty()) return ImportResult::Failure(msg::ImportFileNotOpened);

  int64_t lineNumber = 0;
  FirstPass first;
  first.lineNumber = &lineNumber;
  ReadEnd end = ReadLines(path, progress, 0.0, 0.5, lineNumber, first);
  if (end != ReadEnd::Done) return ReadFailure(end, lineNumber);
  if (first.binary) return ImportResult::Failure(msg::PsmlBinaryData, first.binaryLine);
  if (first.settings.step < 1) return ImportResult::Failure(msg::PsmlStepError);

  // The chart window is what measures the names and labels.
  if (!measure) return ImportResult::Failure(InternalErrorMessage(kReaderName, 0));
  FontSpec probeFont{std::string(DefaultFontFace), first.settings.lineHeight, kImportFontWeight, false};
  if (measure->TextWidth("X", probeFont) < 0 || measure->TextHeight("X", probeFont) < 0) {
    return ImportResult::Failure(InternalErrorMessage(kReaderName, 1));
  }

  PsmlBuilder builder(doc, first.settings, periodPs, *measure, first.utf8);
  end = ReadLines(path, progress, 0.5, 1.0, lineNumber, builder);
  if (end != ReadEnd::Done) return ReadFailure(end, lineNumber);
  if (!builder.ok()) return ImportResult::Failure(builder.failure(), lineNumber);
  if (builder.RowCount() == 0) return ImportResult::Failure(msg::PsmlNoSignal);
  builder.Finish(doc);
  return ImportResult::Success();
}

}  // namespace pulsor
