/*
 * Reads and writes a line-based text chart format. Lines that begin with "$" are keywords that set
 * the time unit, zoom, grid and edge angle, or that open a new signal, bus or clock row; other
 * lines list value=time items for the last row. SimpleDataReader keeps the time unit and edge
 * style from one line to the next. ReadSimpleData resets the document, decodes the bytes and feeds
 * them line by line, then FinishOpenedFile tidies the rows and extends the clocks. SimpleDataText
 * writes the same format back, and WriteSimpleData encodes it, keeping UTF-8 when code page 932
 * would lose a character.
 */
#include "document/simple_data_file.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "document/atomic_file.h"
#include "document/document_messages.h"
#include "document/encoding.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {

namespace {

// Used when a row header gives no angle, and when $edgeangle gives one outside 45 to 90.
constexpr int32_t kDefaultAngle = 75;
// A row whose header had a rejected field gets this color, and " : error(tag)" is added to its
// name.
constexpr int32_t kErrorColor = 255;  // red
constexpr int32_t kDefaultBusWidth = 8;

// The split of a line at ",", every field trimmed of blanks and tabs.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    // A line with no comma gives one field, and a trailing comma gives a last empty field, so
    // "$signal, a," yields "$signal", "a" and "".
    const size_t comma = line.find(',', start);
    fields.push_back(TrimBlanks(line.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                   : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

// Field n (1 after the keyword), or empty when the line has none.
std::string_view Field(const std::vector<std::string>& fields, size_t n) {
  // The view points into `fields`, so it must not outlive the vector.
  return n < fields.size() ? std::string_view(fields[n]) : std::string_view();
}

// An empty field counts as absent, so "$clock, c, , , , L" keeps the default period and tail and
// only sets the start level.
bool HasField(const std::vector<std::string>& fields, size_t n) { return n < fields.size() && !fields[n].empty(); }

int BitValue(std::string_view text) {
  static constexpr struct {
    std::string_view upper, lower;
    int value;
  } kValues[] = {
      {"L", "l", LV_L},       {"H", "h", LV_H},       {"Z", "z", LV_Z},       {"X", "x", LV_X},
      {"HL", "hl", LV_HL},    {"LH", "lh", LV_HL},    {"DLH", "dlh", LV_DLH}, {"DHL", "dhl", LV_DHL},
      {"ALH", "alh", LV_ALH}, {"AHL", "ahl", LV_AHL}, {"Q1", "q1", LV_Q1},    {"Q2", "q2", LV_Q2},
  };
  // Only all-upper or all-lower spellings match; "Hl" gives -1, and DataLine then skips the item.
  for (const auto& entry : kValues) {
    if (text == entry.upper || text == entry.lower) return entry.value;
  }
  return -1;
}

// What the reader knows while it goes through the lines.
class SimpleDataReader {
 public:
  explicit SimpleDataReader(CPlsDoc& doc) : doc_(doc) {}

  void Line(std::string_view line) {
    // Data lines that come before any row or after a clock row are dropped, because a clock's
    // waveform comes from its period.
    if (line.empty() || line.front() == '#') return;
    if (line.front() == '$') {
      Keyword(SplitFields(line));
    } else if (!doc_.signals.empty() && doc_.signals.back().kind != KIND_CLOCK) {
      DataLine(line);
    }
  }

  int32_t edgeAngle() const { return edgeAngle_; }

 private:
  void Keyword(const std::vector<std::string>& fields) {
    // SplitFields always yields at least one field, so front() is always there. Keywords are
    // matched case-sensitively, and unknown ones are ignored.
    const std::string& key = fields.front();
    if (key == "$version") {
      // Versions 1 and 2 read alike.
    } else if (key == "$timeunit") {
      const std::string_view unit = Field(fields, 1);
      // A unit applies only to lines after it. Until one is read, values are in ns, so "$grid, 2"
      // gives 2000 ps; an unknown unit keeps the unit before it.
      if (unit == "ps" || unit == "PS") unit_ = 1.0;
      else if (unit == "ns" || unit == "NS") unit_ = 1e3;
      else if (unit == "us" || unit == "US") unit_ = 1e6;
      else if (unit == "ms" || unit == "MS") unit_ = 1e9;
      else if (unit == "s" || unit == "S") unit_ = 1e12;
    } else if (key == "$timeperdot") {
      const double perDot = AtoF(Field(fields, 1)) * unit_;
      // Zero, negative, NaN and infinite values, including those from an empty field, leave the
      // zoom as it is.
      if (perDot > 0 && std::isfinite(perDot)) ZoomToPixelTime(doc_, perDot);
    } else if (key == "$edgeangle") {
      if (HasField(fields, 1)) {
        const int angle = AtoI(fields[1]);
        // A missing field keeps the angle set before; a field outside 45..90 falls back to 75.
        edgeAngle_ = angle >= 45 && angle <= 90 ? angle : kDefaultAngle;
      }
    } else if (key == "$grid") {
      const double grid = AtoF(Field(fields, 1)) * unit_;
      if (grid > 0 && std::isfinite(grid)) doc_.timeAxis.grids.front().step = grid;
    } else if (key == "$signal") {
      NewRow(fields, KIND_SIGNAL);
    } else if (key == "$bus") {
      NewRow(fields, KIND_BUS);
    } else if (key == "$clock") {
      NewRow(fields, KIND_CLOCK);
    }
  }

  void NewRow(const std::vector<std::string>& fields, int32_t kind) {
    // A row that got no change point would be dropped at the end anyway;
    // dropping it now keeps a file of bare headers from piling up rows.
    if (!doc_.signals.empty() && doc_.signals.back().kind != KIND_CLOCK && doc_.signals.back().edges.empty()) {
      doc_.signals.erase(doc_.signals.size() - 1);
    }
    SignalParams params;
    params.SetStyle(doc_.defaultRowStyle);
    params.kind = kind;
    params.name = std::string(Field(fields, 1));
    params.ioLabel = std::string(Field(fields, 2));
    params.color = 0;
    std::string errors;
    const auto error = [&errors](std::string_view tag) {
      errors += " : error(";
      errors += tag;
      errors += ")";
    };
    size_t angleField = 3;
    if (kind == KIND_CLOCK) {
      angleField = 8;
      // The default period is ten pixels' worth of time, such as 10000 ps at 1000 ps per pixel.
      params.period = 10.0 * TimePerPixel(doc_);
      params.startValue = LV_H;
      params.duty = 50.0;
      if (HasField(fields, 3)) {
        double period = 0.0;
        if (ParsePeriod(fields[3], period) && period > 0 && std::isfinite(period)) {
          params.period = period;
          if (ClassifyTimeText(fields[3]) == 2) params.periodText = fields[3];
        } else {
          error("freq");
        }
      }
      if (HasField(fields, 4)) {
        // The tail is scaled by the current unit, so "5" under "$timeunit, us" gives 5e6 ps.
        const double tail = AtoF(fields[4]) * unit_;
        if (tail > 0 && std::isfinite(tail)) params.endTime = tail;
        else error("tailtime");
      }
      if (HasField(fields, 5)) {
        const std::string_view level = fields[5];
        if (level == "L" || level == "l") params.startValue = LV_L;
        else if (level == "H" || level == "h") params.startValue = LV_H;
        else error("start logic");
      }
      if (HasField(fields, 6)) {
        const double duty = AtoF(fields[6]);
        // Both ends are excluded: a duty of 0 or 100 keeps 50 and tags the row.
        if (duty > 0 && duty < 100) params.duty = duty;
        else error("duty");
      }
      if (HasField(fields, 7)) {
        const double phase = AtoF(fields[7]) * unit_;
        // A phase may be zero or negative; only a non-finite one is ignored, and it is never
        // tagged.
        if (std::isfinite(phase)) params.phase = phase;
      }
    } else if (kind == KIND_BUS) {
      angleField = 5;
      params.busWidth = kDefaultBusWidth;
      // Width and radix share one flag, so a row with both wrong gets the "width" tag only once.
      bool wrong = false;
      if (HasField(fields, 3)) {
        const int width = AtoI(fields[3]);
        if (width >= 2 && width <= 64) params.busWidth = width;
        else wrong = true;
      }
      if (HasField(fields, 4)) {
        switch (AtoI(fields[4])) {
          case 2: params.radix = RADIX_BIN; break;
          case 8: params.radix = RADIX_OCT; break;
          case 10: params.radix = RADIX_DEC; break;
          case 16: params.radix = RADIX_HEX; break;
          default: wrong = true;
        }
      }
      if (wrong) error("width");
    }
    // The angle field sits after the kind's own fields (3 for a signal, 5 for a bus, 8 for a
    // clock). Unlike $edgeangle, it is taken without a range check.
    params.edgeAngle = HasField(fields, angleField) ? AtoI(fields[angleField]) : kDefaultAngle;
    if (!errors.empty()) {
      params.name += errors;
      params.color = kErrorColor;
    }
    CSignal row = MakeSignal(params);
    // The data lines alone make the waveform of a signal or bus.
    if (kind != KIND_CLOCK) row.edges.clear();
    // Every change point that DataLine adds to this row uses this style, with the color set to 0.
    edgeStyle_ = row.RowEdgeStyle();
    edgeStyle_.color = 0;
    doc_.signals.push_back(std::move(row));
  }

  void DataLine(std::string_view line) {
    // Mutable clones the row when a snapshot still shares it, and drops its summary.
    CSignal& row = doc_.signals.Mutable(doc_.signals.size() - 1);
    for (const std::string& item : SplitFields(line)) {
      if (item.empty()) continue;
      // The last "=" splits value from time; an item with no "=" is a value alone.
      const size_t equals = item.rfind('=');
      const std::string value = TrimBlanks(std::string_view(item).substr(0, equals));
      int code = -1;
      EdgeText text;
      if (row.kind == KIND_BUS) {
        if (value == "Z" || value == "z") code = LV_Z;
        else if (value == "X" || value == "x") code = LV_X;
        else if (!value.empty()) {
          code = LV_BUS;
          text = value;
        }
      } else {
        code = BitValue(value);
      }
      if (code < 0) continue;
      double time = 0.0;
      if (equals != std::string::npos) {
        time = AtoF(std::string_view(item).substr(equals + 1)) * unit_;
        if (time < 0) continue;
      } else if (!row.edges.empty()) {
        // An item without a time comes one main grid step after the one before it, or at 0 when it
        // is first. With a 1000 ps grid under ns, "L=0, H, L=5" gives 0, 1000 and 5000 ps.
        time = row.edges.back().time + doc_.timeAxis.MainGridStep();
      }
      // A change point must come after the one before it.
      if (!std::isfinite(time) || (!row.edges.empty() && !(time > row.edges.back().time))) continue;
      row.edges.push_back(SEdge(time, code, edgeStyle_, std::move(text)));
    }
  }

  CPlsDoc& doc_;
  double unit_ = 1e3;
  int32_t edgeAngle_ = kDefaultAngle;
  EdgeStyle edgeStyle_;
};

void FinishOpenedFile(CPlsDoc& doc, const SimpleDataReadOptions& options) {
  // Goes backwards, so an erase never shifts a row that has not been visited yet.
  for (size_t i = doc.signals.size(); i-- > 0;) {
    if (doc.signals[i].kind != KIND_CLOCK && doc.signals[i].edges.empty()) doc.signals.erase(i);
  }
  for (size_t i = 0; i < doc.signals.size(); ++i) {
    // After the first loop every non-clock row has a change point, so front() is valid; only rows
    // whose first point is not already at 0 are cloned.
    if (doc.signals[i].kind == KIND_CLOCK || doc.signals[i].edges.front().time == 0.0) continue;
    doc.signals.Mutable(i).edges.front().time = 0.0;
  }
  // A negative viewRightTime means the time at the right edge of the view is used instead.
  const double rightEdge = options.viewRightTime >= 0 ? options.viewRightTime : XToTime(doc, doc.viewWidth);
  doc.ExtendClocks(rightEdge, options.clockLimits);
  doc.timeAxis.grids.front().snap = 0;
  doc.openFailed = 0;
}

// printf into a string, whatever the length.
template <class... Args>
std::string Format(const char* format, Args... args) {
  // The first call only measures the output. A result of zero or less (nothing to write, or an
  // error) gives an empty string; otherwise the buffer gets room for the terminator, which resize
  // then drops.
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return {};
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(static_cast<size_t>(n));
  return text;
}

std::string FormatItemTime(double t) {
  // A whole number is printed without decimals, so 1500.0 gives "1500" and 2.5 gives "2.500000".
  return t == std::floor(t) && std::isfinite(t) ? Format("%.0f", t) : Format("%f", t);
}

int ClassAngle(long long mean) {
  // The classes are 45, 60, 75 and 90, all inside the range $edgeangle accepts; a mean of 72 gives
  // 75.
  if (mean < 50) return 45;
  if (mean < 70) return 60;
  if (mean < 80) return 75;
  return 90;
}

// Cuts at the first CR or LF; a name with neither is kept whole.
std::string FirstLine(const std::string& name) { return name.substr(0, name.find_first_of("\r\n")); }

// Only these kinds are written, and only these count toward the mean edge angle.
bool Travels(const CSignal& row) { return row.kind == KIND_SIGNAL || row.kind == KIND_BUS || row.kind == KIND_CLOCK; }

// Any value not listed, LV_L among them, is written as "L=".
std::string BitPrefix(int value) {
  switch (value) {
    case LV_H: return "H=";
    case LV_Z: return "Z=";
    case LV_X: return "X=";
    case LV_HL: return "HL=";
    case LV_DLH: return "DLH=";
    case LV_DHL: return "DHL=";
    case LV_ALH: return "ALH=";
    case LV_AHL: return "AHL=";
    case LV_Q1: return "Q1=";
    case LV_Q2: return "Q2=";
    default: return "L=";
  }
}

}  // namespace

bool IsSimpleDataPath(std::string_view path) {
  // The check ignores case, so "A.PZD" matches; a path shorter than four characters never does.
  if (path.size() < 4) return false;
  const std::string_view tail = path.substr(path.size() - 4);
  static constexpr std::string_view kExtension = ".pzd";
  for (size_t i = 0; i < 4; ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

ReadResult ReadSimpleData(CPlsDoc& doc, std::string_view bytes, const SimpleDataReadOptions& options) {
  // The reset comes first, so the file replaces the chart instead of adding to it. Input that is
  // not valid UTF-8 is read as code page 932.
  doc.ResetDocument(options.defaultPrint);
  const std::string text = DecodeOutsideText(bytes);
  SimpleDataReader reader(doc);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Splitting on LF and removing a trailing CR makes CRLF and LF files read alike; a last line
    // with no newline is still read.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader.Line(line);
    start = end + 1;
  }
  // The last valid $edgeangle, or 75, becomes the angle for rows drawn afterwards.
  doc.currentStyle.edgeAngle = reader.edgeAngle();
  FinishOpenedFile(doc, options);
  // Reading has no failure of its own: lines that cannot be read are skipped, and fields that
  // cannot be read leave defaults or error tags.
  return {};
}

std::string SimpleDataText(const CPlsDoc& doc, std::time_t stamp) {
  std::string out;
  // Header lines begin with "#", so the reader skips them.
  out += "#### Korvane Pulsara Simple Data File (PZD)\n";
  out += "#### Written by Korvane Pulsara Vessa\n";
  out += "####\n";
  std::tm local{};
  localtime_r(&stamp, &local);
  char date[64] = {};
  std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y\n", &local);
  out += Format("#### %s\n", date);
  out += "# common parameters\n\n";
  out += "$version, 2\n";

  const double p = TimePerPixel(doc);
  double divisor = 1.0;
  // The unit is picked from the time per pixel. At 2500 ps per pixel, ns is chosen and $timeperdot
  // is written as 2.5.
  if (p < 1000) {
    out += "$timeunit, ps\n";
  } else if (p < 1e6) {
    out += "$timeunit, ns\n";
    divisor = 1e3;
  } else if (p < 1e9) {
    out += "$timeunit, us\n";
    divisor = 1e6;
  } else if (p < 1e12) {
    out += "$timeunit, ms\n";
    divisor = 1e9;
  } else {
    out += "$timeunit, s\n";
    divisor = 1e12;
  }
  out += Format("$timeperdot, %f\n", p / divisor);
  out += Format("$grid, %f\n", doc.timeAxis.MainGridStep() / divisor);

  long long angleSum = 0, angleCount = 0;
  for (const CSignal& row : doc.signals) {
    if (!Travels(row)) continue;
    angleSum += row.MeanEdgeAngle();
    ++angleCount;
  }
  // A chart with no written rows gets 60.
  out += Format("$edgeangle, %d\n\n", angleCount == 0 ? 60 : ClassAngle(angleSum / angleCount));
  out += "# signal datas\n\n";

  // Every clock is written with the chart's end time as its tail.
  const double chartEnd = doc.ChartEndTime();
  bool partialLine = false;
  for (const CSignal& row : doc.signals) {
    // A line break in the comment would end the header line early, so it
    // is cut there like the name.
    const std::string name = FirstLine(row.name);
    const std::string comment = FirstLine(row.ioLabel);
    if (row.kind == KIND_CLOCK) {
      // The start level is L only when the first change point is L; otherwise it is H. A clock
      // gets no data lines.
      const bool low = !row.edges.empty() && row.edges.front().value() == LV_L;
      out += Format("$clock, %s, %s, %s, %f, %s, %f, %f, %d\n", name.c_str(), comment.c_str(),
                    FormatFrequency(row.period).c_str(), chartEnd / divisor, low ? "L" : "H", row.duty,
                    row.phase / divisor, row.MeanEdgeAngle());
      // One more empty line when the row before ended on a partial line.
      if (partialLine) out += "\n";
      partialLine = false;
      continue;
    }
    if (row.kind == KIND_SIGNAL) {
      out += Format("$signal, %s, %s, %d\n", name.c_str(), comment.c_str(), row.MeanEdgeAngle());
    } else if (row.kind == KIND_BUS) {
      static constexpr int kRadixes[] = {2, 8, 10, 16};
      // A radix index outside 0..3 is written as 10.
      const int radix = row.radix >= 0 && row.radix < 4 ? kRadixes[row.radix] : 10;
      out += Format("$bus, %s, %s, %d, %d, %d\n", name.c_str(), comment.c_str(), row.busWidth, radix,
                    row.MeanEdgeAngle());
    } else {
      continue;
    }
    int onLine = 0;
    for (const SEdge& edge : row.edges) {
      // Items go four to a line, and each line starts with a tab, so six change points make a line
      // of four and a line of two.
      out += onLine == 0 ? "\t" : ", ";
      if (row.kind == KIND_BUS) {
        const int v = edge.value();
        // A bus value other than Z or X is written as its text, so the reader's last "=" split
        // gets it back.
        out += v == LV_Z ? std::string("Z=") : v == LV_X ? std::string("X=") : std::string(edge.text.view()) + "=";
      } else {
        out += BitPrefix(edge.value());
      }
      out += FormatItemTime(edge.time / divisor);
      if (++onLine == 4) {
        out += "\n";
        onLine = 0;
      }
    }
    partialLine = onLine != 0;
    if (partialLine) out += "\n";
    out += "\n";
  }
  return out;
}

std::string WriteSimpleData(const CPlsDoc& doc, std::time_t stamp, bool* utf8, std::string* lost) {
  std::string text = SimpleDataText(doc, stamp);
  Cp932Text encoded = EncodeCp932(text);
  if (utf8) *utf8 = !encoded.lossless;
  if (lost) *lost = encoded.firstLost;
  // When a character would be lost, the UTF-8 text is returned unconverted; a reader that takes
  // valid UTF-8 as it is reads it back whole. Both out-pointers may be null.
  return encoded.lossless ? std::move(encoded.bytes) : text;
}

ReadResult LoadSimpleDataFile(CPlsDoc& doc, const std::string& path, const SimpleDataReadOptions& options) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    // Only a failed read makes this function return an error itself; any other result comes from
    // ReadSimpleData.
    return {ReadStatus::Damaged, std::string(msg::FileNotReadable) + "\r\n\r\n" + path};
  }
  return ReadSimpleData(doc, bytes, options);
}

bool SaveSimpleDataFile(const CPlsDoc& doc, const std::string& path, std::string* message, std::string* warning) {
  bool utf8 = false;
  std::string lost;
  const std::string bytes = WriteSimpleData(doc, std::time(nullptr), &utf8, &lost);
  std::string error;
  if (!WriteFileAtomically(path, bytes, &error)) {
    if (message) *message = std::string(msg::SimpleDataNotWritten) + "\r\n\r\n" + path + "\r\n" + error;
    return false;
  }
  // The warning is set only after a successful write, and it names the first character that code
  // page 932 could not hold.
  if (utf8 && warning) *warning = std::string(msg::SimpleDataUtf8) + lost;
  return true;
}

}  // namespace pulsor
