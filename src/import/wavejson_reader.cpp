/*
 * Imports a WaveJSON timing diagram into a chart. LoadByWaveJson reads the whole file, re-decodes
 * it with DecodeCp932 when it is not valid UTF-8, and turns its JSON5 syntax into strict JSON with
 * Json5Normalizer before nlohmann parses it. WaveJsonBuilder then walks the "signal" list into
 * rows, using ParseWaveJsonWave for each wave string. While doing so it records node points, which
 * the "edge" strings refer to afterwards, so Rows must run before Edges. Texts and Scale also come
 * before Finish. The document is only written in Finish, so every earlier failure or cancel leaves
 * it as it was.
 */
#include "import/wavejson_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include "document/chart_ops.h"
#include "document/encoding.h"
#include "import/import_messages.h"
#include "model/pixel_limits.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

using Json = nlohmann::json;

// Brackets nested deeper than this are no diagram; a group inside a group
// deeper than that second limit neither.
constexpr int kMaxNesting = 512;
// Rows fails the whole import when a group lies deeper than this, and the normaliser fails when
// brackets open deeper than kMaxNesting.
constexpr int kMaxGroupDepth = 64;
// A file with more problems than this reports the count of the rest.
constexpr size_t kMaxWarnings = 1000;
// A row's own period and phase, in periods: anything beyond is a typing
// error, and would push times past what a chart can show.
constexpr double kMaxRowPeriod = 1e6;
constexpr double kMaxRowPhase = 1e9;
// Pixels a character of a head, foot or edge label takes, roughly.
constexpr int kTextPixelsPerCharacter = 7;

// `format` with each "%s" replaced by the next of `args`.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string text;
  auto arg = args.begin();
  size_t pos = 0;
  // Stops when either the marks or the arguments run out: Fill("a %s b %s", {"x"}) gives "a x b
  // %s", and surplus arguments are dropped.
  for (;;) {
    const size_t mark = format.find("%s", pos);
    if (mark == std::string_view::npos || arg == args.end()) break;
    text.append(format.substr(pos, mark - pos));
    text.append(*arg++);
    pos = mark + 2;
  }
  text.append(format.substr(pos));
  return text;
}

// The byte count of the UTF-8 character starting at text[i] (1 for a byte
// that starts none), never past the end.
size_t CharacterSize(std::string_view text, size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  size_t size = 1;
  if (byte >= 0xF0) {
    size = 4;
  } else if (byte >= 0xE0) {
    size = 3;
  } else if (byte >= 0xC0) {
    size = 2;
  }
  // A lead byte near the end cannot claim bytes past it: a lone "\xC3" as the last byte gives 1.
  size = std::min(size, text.size() - i);
  for (size_t j = 1; j < size; ++j) {
    // A sequence cut short counts only its valid part: "\xE3\x81A" gives 2, so the 'A' starts the
    // next character.
    if ((static_cast<unsigned char>(text[i + j]) & 0xC0) != 0x80) return j;
  }
  return size;
}

// ---- JSON5 to JSON ----------------------------------------------------------------

bool IsIdentifierStart(char c) {
  // Bytes of 0x80 and above count as letters, so a bare key written in non-ASCII text is quoted
  // whole as one identifier.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

void AppendEscapedByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u00";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// Rewrites JSON5 into strict JSON in the caller's `out`. It drops comments, blanks and trailing
// commas, double-quotes single-quoted strings and bare keys, and rewrites numbers JSON forbids.
// Each line end outside strings is copied, so a parser line in the output matches the file's line
// unless a string was continued over a line end before it. On failure `line()` and `reason()` tell
// where and why, and `out` holds only a part.
class Json5Normalizer {
 public:
  Json5Normalizer(std::string_view text, std::string& out) : text_(text), out_(out) {}

  bool Run() {
    out_.clear();
    out_.reserve(text_.size() + 16);
    // A UTF-8 byte order mark is skipped, since the JSON parser would reject it.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") i_ = 3;
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '\n') {
        out_ += '\n';
        ++line_;
        ++i_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++i_;
      } else if (c == '/' && Next() == '/') {
        while (i_ < text_.size() && text_[i_] != '\n') ++i_;
      } else if (c == '/' && Next() == '*') {
        if (!BlockComment()) return false;
      } else if (c == '"' || c == '\'') {
        if (!String(c)) return false;
      } else if (c == '{' || c == '[') {
        // Only the depth is tracked here; unbalanced brackets are left for the JSON parser to
        // report.
        if (++depth_ > kMaxNesting) return Fail("nested too deeply");
        out_ += c;
        ++i_;
      } else if (c == '}' || c == ']') {
        // For example "[1,2,\n]" becomes "[1,2\n]".
        DropTrailingComma();
        --depth_;
        out_ += c;
        ++i_;
      } else if (c == ':' || c == ',') {
        out_ += c;
        ++i_;
      } else if (IsDigit(c) || c == '-' || c == '+' || c == '.') {
        if (!Number()) return false;
      } else if (IsIdentifierStart(c)) {
        Identifier();
      } else {
        // A control byte is shown as '?' so the message stays printable.
        return Fail(std::string("unexpected character '") + (static_cast<unsigned char>(c) < 0x20 ? '?' : c) +
                    "'");
      }
    }
    return true;
  }

  int64_t line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  // Gives '\0' at the end, which matches none of the characters the callers test for.
  char Next() const { return i_ + 1 < text_.size() ? text_[i_ + 1] : '\0'; }

  bool Fail(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }

  // One '\n' is written for each line end inside the comment, so later lines keep their numbers.
  bool BlockComment() {
    const size_t close = text_.find("*/", i_ + 2);
    if (close == std::string_view::npos) return Fail("comment not closed");
    for (size_t j = i_; j < close; ++j) {
      if (text_[j] == '\n') {
        out_ += '\n';
        ++line_;
      }
    }
    i_ = close + 2;
    return true;
  }

  // A comma before a closing bracket, with only line ends between.
  void DropTrailingComma() {
    size_t j = out_.size();
    while (j > 0 && out_[j - 1] == '\n') --j;
    if (j > 0 && out_[j - 1] == ',') out_.erase(j - 1, 1);
  }

  // Either quote opens a string and only the same quote closes it; the output always uses '"', so
  // a '"' inside a single-quoted string must be escaped.
  bool String(char quote) {
    ++i_;
    out_ += '"';
    for (;;) {
      if (i_ >= text_.size()) return Fail("string not closed");
      const char c = text_[i_];
      if (c == quote) break;
      if (c == '\n') return Fail("line end inside a string");
      if (c == '\\') {
        if (!Escape()) return false;
        continue;
      }
      if (c == '"') {
        out_ += "\\\"";
      } else if (static_cast<unsigned char>(c) < 0x20) {
        AppendEscapedByte(out_, static_cast<unsigned char>(c));
      } else {
        out_ += c;
      }
      ++i_;
    }
    ++i_;
    out_ += '"';
    return true;
  }

  // Translates a JSON5 escape, with i_ on the backslash, and leaves i_ after the escape. A
  // backslash before a line end removes both and counts the line without writing it.
  bool Escape() {
    if (i_ + 1 >= text_.size()) return Fail("string not closed");
    const char e = text_[i_ + 1];
    i_ += 2;
    switch (e) {
      case '\n': ++line_; return true;  // a line continued
      case '\r':
        if (i_ < text_.size() && text_[i_] == '\n') {
          ++i_;
          ++line_;
        }
        return true;
      case '"': out_ += "\\\""; return true;
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        out_ += '\\';
        out_ += e;
        return true;
      case '0': out_ += "\\u0000"; return true;
      case 'v': out_ += "\\u000b"; return true;
      case 'x':
        if (i_ + 2 > text_.size() || !IsHexDigit(text_[i_]) || !IsHexDigit(text_[i_ + 1])) {
          return Fail("bad \\x escape");
        }
        out_ += "\\u00";
        out_.append(text_.substr(i_, 2));
        i_ += 2;
        return true;
      case 'u':
        for (size_t j = 0; j < 4; ++j) {
          // The four digits are copied as they are; the parser judges what they encode.
          if (i_ + j >= text_.size() || !IsHexDigit(text_[i_ + j])) return Fail("bad \\u escape");
        }
        out_ += "\\u";
        out_.append(text_.substr(i_, 4));
        i_ += 4;
        return true;
      default:
        // Any other character stands for itself.
        if (static_cast<unsigned char>(e) < 0x20) {
          AppendEscapedByte(out_, static_cast<unsigned char>(e));
        } else {
          out_ += e;
        }
        return true;
    }
  }

  // Writes a JSON5 number as JSON: "+.5" becomes "0.5", "007" becomes "7", "5." becomes "5",
  // "1.e3" becomes "1e3" and "-0x1F" becomes "-31".
  bool Number() {
    bool negative = false;
    if (text_[i_] == '-' || text_[i_] == '+') {
      negative = text_[i_] == '-';
      ++i_;
    }
    auto take = [&](auto accept) {
      const size_t start = i_;
      while (i_ < text_.size() && accept(text_[i_])) ++i_;
      return text_.substr(start, i_ - start);
    };
    if (i_ + 1 < text_.size() && text_[i_] == '0' && (text_[i_ + 1] == 'x' || text_[i_ + 1] == 'X')) {
      i_ += 2;
      const std::string_view digits = take(IsHexDigit);
      if (digits.empty()) return Fail("bad hexadecimal number");
      double value = 0;
      // `d | 0x20` lower-cases a hex letter, so 'F' and 'f' both give 15.
      for (char d : digits) value = value * 16 + (IsDigit(d) ? d - '0' : (d | 0x20) - 'a' + 10);
      char buffer[40];
      // Hex is written in decimal because JSON has no hex form: 0xFF becomes "255".
      std::snprintf(buffer, sizeof buffer, "%.17g", negative ? -value : value);
      out_ += buffer;
      return true;
    }
    std::string_view whole = take(IsDigit);
    std::string_view fraction;
    if (i_ < text_.size() && text_[i_] == '.') {
      ++i_;
      fraction = take(IsDigit);
    }
    // A lone sign or a lone "." is no number.
    if (whole.empty() && fraction.empty()) return Fail("bad number");
    std::string_view exponent;
    if (i_ < text_.size() && (text_[i_] == 'e' || text_[i_] == 'E')) {
      const size_t start = i_++;
      if (i_ < text_.size() && (text_[i_] == '+' || text_[i_] == '-')) ++i_;
      if (take(IsDigit).empty()) return Fail("bad number");
      exponent = text_.substr(start, i_ - start);
    }
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    if (negative) out_ += '-';
    // JSON needs a digit before the point, so ".5" gets a "0".
    if (whole.empty()) {
      out_ += '0';
    } else {
      out_.append(whole);
    }
    if (!fraction.empty()) {
      out_ += '.';
      out_.append(fraction);
    }
    out_.append(exponent);
    return true;
  }

  // A bare word other than true, false or null is quoted, as an unquoted key such as `wave:` must
  // be in JSON.
  void Identifier() {
    const size_t start = i_;
    while (i_ < text_.size() && IsIdentifierPart(text_[i_])) ++i_;
    const std::string_view word = text_.substr(start, i_ - start);
    if (word == "true" || word == "false" || word == "null") {
      out_.append(word);
      return;
    }
    out_ += '"';
    out_.append(word);
    out_ += '"';
  }

  std::string_view text_;
  std::string& out_;
  size_t i_ = 0;
  int64_t line_ = 1;
  int depth_ = 0;
  std::string reason_;
};

// ---- Values of the parsed document ----------------------------------------------------

// A name or a data item: a string as it is, anything else as its JSON text.
std::string TextOf(const Json& value) {
  // For example 5 gives "5", true gives "true" and null gives "". Invalid UTF-8 inside an object
  // or array is replaced during the dump rather than thrown.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The text of a head or foot: a string, or a JsonML element whose strings
// (all but its tag name) are joined.
void AppendJsonMl(const Json& value, std::string& text) {
  // For example ["tspan", {"class":"h"}, "Clock ", ["tspan", "A"]] gives "Clock A"; booleans and
  // null add nothing.
  if (value.is_string()) {
    text += value.get<std::string>();
  } else if (value.is_number()) {
    text += TextOf(value);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      if (i == 0 && value[i].is_string()) continue;  // the tag
      if (value[i].is_object()) continue;             // the attributes
      AppendJsonMl(value[i], text);
    }
  }
}

const Json* Member(const Json& object, const char* name) {
  // Gives null both when `object` is no object and when it lacks the member, so callers need one
  // test.
  if (!object.is_object()) return nullptr;
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

// These characters carry a data item; a digit also picks a colour.
bool IsBusCharacter(char c) { return c == '=' || (c >= '2' && c <= '9'); }
bool IsClockCharacter(char c) { return c == 'p' || c == 'n' || c == 'P' || c == 'N'; }

// ---- Building the chart ----------------------------------------------------------------

class WaveJsonBuilder {
 public:
  // A new row is appended after the rows the chart already has, so the first new row's top is the
  // top of the row at that index. The count is limited to the int range RowTopContentY takes.
  WaveJsonBuilder(const CPlsDoc& doc, double period) : period_(period) {
    firstRowTop_ = RowTopContentY(doc, static_cast<int>(std::min<size_t>(doc.signals.size(), INT32_MAX)));
  }

  // Once a failure is set, Rows stops and the import fails with that message.
  bool ok() const { return failure_.empty(); }
  const std::string& failure() const { return failure_; }

  // At depth 0 this is the "signal" list. Deeper, a leading string names a group whose rows get
  // "name." in front, so ["A", {"name":"clk"}] gives "A.clk", and an empty name adds nothing.
  // Items that are neither list nor object are warned about with their 1-based place.
  void Rows(const Json& list, const std::string& prefix, int depth) {
    if (depth > kMaxGroupDepth) {
      failure_ = std::string(msg::WaveJsonTooDeep);
      return;
    }
    size_t first = 0;
    std::string inner = prefix;
    if (depth > 0 && !list.empty() && list[0].is_string()) {
      first = 1;
      const std::string name = list[0].get<std::string>();
      if (!name.empty()) inner = prefix + name + ".";
    }
    for (size_t i = first; i < list.size() && ok(); ++i) {
      const Json& item = list[i];
      if (item.is_array()) {
        Rows(item, inner, depth + 1);
      } else if (item.is_object()) {
        Row(item, inner);
      } else {
        Warn(Fill(msg::WaveJsonBadItem, {std::to_string(i + 1)}));
      }
    }
  }

  void Texts(const Json& root) {
    if (const Json* head = Member(root, "head")) {
      if (const Json* text = Member(*head, "text")) AppendJsonMl(*text, head_);
    }
    if (const Json* foot = Member(root, "foot")) {
      if (const Json* text = Member(*foot, "text")) AppendJsonMl(*text, foot_);
    }
  }

  // Only the pixels per period change, which affects the zoom and the text box widths; no time
  // depends on hscale.
  void Scale(const Json& root) {
    if (const Json* config = Member(root, "config")) {
      if (const Json* hscale = Member(*config, "hscale"); hscale && hscale->is_number()) {
        const double h = hscale->get<double>();
        if (std::isfinite(h) && h > 0) hscale_ = std::clamp(h, 1e-3, 1e6);
      }
    }
  }

  // Runs after Rows, because an edge names nodes that were recorded while the rows were read.
  void Edges(const Json& root) {
    const Json* edges = Member(root, "edge");
    if (!edges || !edges->is_array()) return;
    for (size_t i = 0; i < edges->size(); ++i) {
      const Json& entry = (*edges)[i];
      if (!entry.is_string()) {
        Warn(Fill(msg::WaveJsonEdgeNotText, {std::to_string(i + 1)}));
        continue;
      }
      Edge(entry.get<std::string>());
    }
  }

  size_t RowCount() const { return rows_.size(); }

  // Moves everything built into the chart and sets the chart up.
  void Finish(CPlsDoc& doc, ImportResult& result) {
    const double pixelTime = period_ / (20.0 * hscale_);
    const int64_t clockEdges = clockEdges_;
    // Content y of every new row's top.
    std::vector<long long> tops;
    long long top = firstRowTop_;
    for (const CSignal& row : rows_) {
      tops.push_back(top);
      top += ClampLength(row.rowHeight);
    }
    for (CSignal& row : rows_) doc.signals.push_back(std::move(row));
    if (!head_.empty()) {
      // The head sits just above the first new row; TextBox puts a negative top at 0.
      const long long bottom = firstRowTop_ - 2;
      doc.comments.push_back(TextBox(head_, 0.0, bottom - kImportFontHeight - 4, pixelTime));
    }
    if (!foot_.empty()) doc.comments.push_back(TextBox(foot_, 0.0, top + 2, pixelTime));
    for (PendingShape& shape : shapes_) {
      // Each end of a line or arrow sits at the vertical middle of its row.
      const long long y1 = tops[shape.row1] + ClampLength(rowHeights_[shape.row1]) / 2;
      const long long y2 = tops[shape.row2] + ClampLength(rowHeights_[shape.row2]) / 2;
      shape.comment.y1 = ClampPosition(y1);
      shape.comment.y2 = ClampPosition(y2);
      doc.comments.push_back(shape.comment);
      if (!shape.label.empty()) {
        const double middle = (shape.comment.time1 + shape.comment.time2) / 2;
        // The label is centred in time on the shape and placed above the midpoint of its line.
        doc.comments.push_back(TextBox(shape.label, middle, (y1 + y2) / 2 - kImportFontHeight - 6, pixelTime));
      }
    }

    TimeAxis& axis = doc.timeAxis;
    // The first grid steps by one tester period, which is one wave character.
    if (axis.grids.empty()) axis.grids.emplace_back();
    axis.grids.front().step = period_;
    axis.grids.front().snap = 1;
    SetImportZoom(doc, pixelTime);
    // A clock ends where its wave does; its waveform is not allowed more
    // change points than its characters draw.
    ClockLimits limits;
    // Each clock row added 2 × length + 2. With two clock rows of 8 characters that gives 36, and
    // the limit is 100.
    limits.maxEdges = static_cast<uint64_t>(clockEdges) + 64;
    // The end time is taken after SetImportZoom has set the zoom.
    doc.ExtendClocks(XToTime(doc, doc.viewWidth), limits);

    result.warnings = std::move(warnings_);
    // The warnings Warn dropped are reported as a single count.
    if (suppressed_ > 0) result.warnings.push_back(Fill(msg::WaveJsonMoreWarnings, {std::to_string(suppressed_)}));
  }

 private:
  // A point named in a row's "node" string: the row's index in rows_ and its time.
  struct Node {
    size_t row = 0;
    double time = 0.0;
  };
  // The shape's y is only known once Finish has worked out the row tops, so the rows are kept by
  // index until then.
  struct PendingShape {
    SComment comment;
    size_t row1 = 0;
    size_t row2 = 0;
    std::string label;
  };

  // Keeps at most kMaxWarnings messages and counts the rest, so a broken file cannot grow the list
  // without end.
  void Warn(std::string text) {
    if (warnings_.size() < kMaxWarnings) {
      warnings_.push_back(std::move(text));
    } else {
      ++suppressed_;
    }
  }

  // Builds one row from a signal object. An object with no wave string becomes an empty row that
  // only holds its name. The character limit is summed over all rows, not per row.
  void Row(const Json& item, const std::string& prefix) {
    std::string name = prefix;
    if (const Json* given = Member(item, "name")) name += TextOf(*given);
    const Json* waveValue = Member(item, "wave");
    if (!waveValue || !waveValue->is_string()) {
      Add(MakeSignal(ImportSignalParams(KIND_ROW, name)));
      return;
    }
    const std::string wave = waveValue->get<std::string>();
    totalCharacters_ += static_cast<int64_t>(wave.size());
    if (totalCharacters_ > kWaveJsonMaxWaveCharacters) {
      failure_ = std::string(msg::WaveJsonTooLong);
      return;
    }

    // `k` is the row's period and `f` its phase, both in tester periods. A bad value, such as 0 or
    // the string "2", is warned about and leaves the default of 1 or 0.
    double k = 1.0;
    double f = 0.0;
    bool bad = false;
    if (const Json* value = Member(item, "period")) {
      const double v = value->is_number() ? value->get<double>() : -1.0;
      if (std::isfinite(v) && v > 0 && v <= kMaxRowPeriod) {
        k = v;
      } else {
        bad = true;
      }
    }
    if (const Json* value = Member(item, "phase")) {
      const double v = value->is_number() ? value->get<double>() : NAN;
      if (std::isfinite(v) && std::fabs(v) <= kMaxRowPhase) {
        f = v;
      } else {
        bad = true;
      }
    }
    if (bad) Warn(Fill(msg::WaveJsonBadPeriod, {name}));

    std::vector<std::string> data;
    if (const Json* value = Member(item, "data")) {
      if (value->is_array()) {
        for (const Json& d : *value) data.push_back(TextOf(d));
      } else if (value->is_string()) {
        // A string of data is split at blanks: "a b c" gives three items.
        const std::string text = value->get<std::string>();
        for (std::string_view token : SplitBlanks(text)) data.emplace_back(token);
      }
    }

    const WaveJsonWave parsed = ParseWaveJsonWave(wave, k, f, data);
    for (const WaveJsonWave::Unknown& unknown : parsed.unknown) {
      Warn(Fill(msg::WaveJsonUnknownCharacter,
                {name, unknown.character, std::to_string(unknown.first + 1), std::to_string(unknown.count)}));
    }
    if (parsed.dataShort) Warn(Fill(msg::WaveJsonDataShort, {name}));

    // The row ends at its last character, and a negative phase lengthens it: 4 characters with k =
    // 2 and f = −1 give (8 + 1) periods.
    const double end = (static_cast<double>(parsed.length) * k - std::min(f, 0.0)) * period_;
    CSignal row;
    if (parsed.kind == KIND_CLOCK) {
      SignalParams params = ImportSignalParams(KIND_CLOCK, name);
      params.period = k * period_;
      params.duty = 50.0;
      // Testing for zero avoids writing −0.0.
      params.phase = f == 0.0 ? 0.0 : -f * period_;
      params.startValue = parsed.clock == 'p' || parsed.clock == 'P' ? LV_H : LV_L;
      params.arrow = parsed.clock == 'P' ? 1 : (parsed.clock == 'N' ? 2 : 0);
      params.periodText = FormatTime(params.period);
      params.lengthMode = 0;
      params.endTime = end;
      row = MakeSignal(params);
      // Counted for the limit on clock change points that Finish passes on.
      clockEdges_ += 2 * parsed.length + 2;
    } else {
      // A bus is 32 bits wide and shown in hex; every other row is 1 bit.
      SignalParams params = ImportSignalParams(parsed.kind, name, parsed.kind == KIND_BUS ? 32 : 1);
      if (parsed.kind == KIND_BUS) params.radix = RADIX_HEX;
      row = MakeSignal(params);
      row.edges.clear();
      row.edges.reserve(parsed.changes.size() + 2);
      // Whatever lies before 0 is cut: the value at 0 is the last one set
      // at or before it.
      const WaveJsonWave::Change* atZero = nullptr;
      auto push = [&](const WaveJsonWave::Change& change, double t) {
        const EdgeStyle style{change.color, 1, 0, change.arrow, kImportEdgeAngle};
        row.edges.emplace_back(t, change.value, style, EdgeText(change.text));
      };
      for (const WaveJsonWave::Change& change : parsed.changes) {
        const double t = change.time * period_;
        if (t <= 0.0) {
          atZero = &change;
          continue;
        }
        // Before the first change after 0, the row gets its value at 0: the last change at or
        // before 0, or X if there is none.
        if (row.edges.empty()) {
          if (atZero) {
            push(*atZero, 0.0);
          } else {
            row.edges.push_back(ImportEdge(LV_X, 0.0));
          }
        }
        push(change, t);
      }
      if (row.edges.empty()) {
        if (atZero) {
          push(*atZero, 0.0);
        } else {
          row.edges.push_back(ImportEdge(LV_X, 0.0));
        }
      }
      // Repeats the last edge at the end time, so the final value is drawn up to where the wave
      // ends.
      if (end > row.edges.back().time) {
        SEdge last = row.edges.back();
        last.time = end;
        row.edges.push_back(std::move(last));
      }
    }
    // The index is taken before Add moves the row in; Nodes stores it.
    const size_t index = rows_.size();
    Add(std::move(row));
    if (const Json* nodes = Member(item, "node"); nodes && nodes->is_string()) Nodes(nodes->get<std::string>(), index, k, f);
  }

  // rowHeights_ grows alongside rows_, so an index into one is an index into the other.
  void Add(CSignal row) {
    rowHeights_.push_back(row.rowHeight);
    rows_.push_back(std::move(row));
  }

  // Every character of a node string other than "." names the point of the
  // row at its position. The first point of a name counts.
  void Nodes(std::string_view text, size_t row, double k, double f) {
    // Positions count characters, not bytes. With k = 1, f = 0 and a period of 10, ".a.b" puts a
    // at 10 and b at 30; a time before 0 is set to 0. emplace leaves a name that already has a
    // point unchanged.
    int64_t position = 0;
    for (size_t i = 0; i < text.size(); ++position) {
      const size_t size = CharacterSize(text, i);
      const std::string name(text.substr(i, size));
      i += size;
      if (name == "." || name == " ") continue;
      const double t = std::max(0.0, (static_cast<double>(position) * k - f) * period_);
      nodes_.emplace(name, Node{row, t});
    }
  }

  // "a->b label": the first and last characters of the first word name the
  // nodes, what lies between them the shape.
  void Edge(const std::string& entry) {
    // For example "a~>b setup" reads a as the start node, b as the end node, "~" as the shape with
    // a head at b, and "setup" as the label.
    std::string_view text(entry);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    const size_t blank = text.find_first_of(" \t");
    const std::string_view form = text.substr(0, blank);
    std::string_view label = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    while (!label.empty() && (label.front() == ' ' || label.front() == '\t')) label.remove_prefix(1);
    while (!label.empty() && (label.back() == ' ' || label.back() == '\t')) label.remove_suffix(1);
    if (form.empty()) {
      Warn(Fill(msg::WaveJsonEdgeShape, {entry}));
      return;
    }
    const size_t firstSize = CharacterSize(form, 0);
    size_t lastStart = form.size() - 1;
    while (lastStart > 0 && (static_cast<unsigned char>(form[lastStart]) & 0xC0) == 0x80) --lastStart;
    // A form of one character, such as "a", has no second end.
    if (lastStart < firstSize) {
      Warn(Fill(msg::WaveJsonEdgeShape, {entry}));
      return;
    }
    const std::string from(form.substr(0, firstSize));
    const std::string to(form.substr(lastStart));
    std::string_view shape = form.substr(firstSize, lastStart - firstSize);
    const bool headAtFrom = !shape.empty() && shape.front() == '<';
    if (headAtFrom) shape.remove_prefix(1);
    const bool headAtTo = !shape.empty() && shape.back() == '>';
    if (headAtTo) shape.remove_suffix(1);
    static constexpr std::string_view kBent[] = {"~", "-~", "~-", "-|", "|-", "-|-"};
    const bool straight = shape == "-";
    const bool bent = std::find(std::begin(kBent), std::end(kBent), shape) != std::end(kBent);
    // One arrowhead at most: a shape has one.
    if ((!straight && !bent) || (headAtFrom && headAtTo)) {
      Warn(Fill(msg::WaveJsonEdgeShape, {entry}));
      return;
    }
    const auto a = nodes_.find(from);
    const auto b = nodes_.find(to);
    if (a == nodes_.end() || b == nodes_.end()) {
      Warn(Fill(msg::WaveJsonEdgeNoNode, {entry, a == nodes_.end() ? from : to}));
      return;
    }
    // A bent shape is drawn as a straight line, and a warning says so.
    if (bent) Warn(Fill(msg::WaveJsonEdgeStraight, {entry}));
    // An arrow's head is at its second end.
    const Node& start = headAtFrom ? b->second : a->second;
    const Node& stop = headAtFrom ? a->second : b->second;
    PendingShape pending;
    // Type 4 is used when a head was given and 3 otherwise; the ends are swapped above so that the
    // head lies at time2.
    pending.comment.type = headAtFrom || headAtTo ? 4 : 3;
    pending.comment.time1 = start.time;
    pending.comment.time2 = stop.time;
    pending.comment.color = 0;
    pending.comment.lineWidth = 1;
    pending.comment.lineStyle = 0;
    pending.row1 = start.row;
    pending.row2 = stop.row;
    pending.label = std::string(label);
    shapes_.push_back(std::move(pending));
  }

  // A frameless text box whose top is `top`, from `time` on.
  static SComment TextBox(const std::string& text, double time, long long top, double pixelTime) {
    int64_t characters = 0;
    for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    SComment box;
    box.type = 0;
    box.time1 = time;
    box.time2 = time + static_cast<double>(characters * kTextPixelsPerCharacter + 8) * pixelTime;
    box.y1 = ClampPosition(std::max(0LL, top));
    box.y2 = ClampPosition(static_cast<long long>(box.y1) + kImportFontHeight + 4);
    box.text = text;
    box.color = 0;
    box.lineWidth = 1;
    box.lineStyle = 3;  // a label, not a box: no frame
    box.fontFace = DefaultFontFace;
    box.fontHeight = kImportFontHeight;
    box.fontWeight = kImportFontWeight;
    box.italic = 0;
    return box;
  }

  // The time one wave character spans; every time the builder makes is a count of periods times
  // this.
  const double period_;
  double hscale_ = 1.0;
  int firstRowTop_ = 0;
  std::vector<CSignal> rows_;
  std::vector<int32_t> rowHeights_;
  std::unordered_map<std::string, Node> nodes_;
  std::vector<PendingShape> shapes_;
  std::string head_;
  std::string foot_;
  std::vector<std::string> warnings_;
  int64_t suppressed_ = 0;
  // Summed over all rows and checked against kWaveJsonMaxWaveCharacters.
  int64_t totalCharacters_ = 0;
  int64_t clockEdges_ = 0;
  std::string failure_;
};

enum class FileRead { Ok, NotOpened, TooLarge };

// An empty path and a directory count as not opened. A regular file is checked by its size before
// reading; anything else is checked after each 64 KiB block. A read error counts as not opened.
FileRead ReadWholeFile(const std::string& path, std::string& text) {
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  if (path.empty()) return FileRead::NotOpened;
  std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) return FileRead::NotOpened;
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0 || S_ISDIR(info.st_mode)) return FileRead::NotOpened;
  if (S_ISREG(info.st_mode) && info.st_size > kWaveJsonMaxFileBytes) return FileRead::TooLarge;
  text.clear();
  std::vector<char> block(size_t{1} << 16);
  for (;;) {
    const size_t got = std::fread(block.data(), 1, block.size(), file.get());
    if (got == 0) break;
    text.append(block.data(), got);
    if (static_cast<int64_t>(text.size()) > kWaveJsonMaxFileBytes) return FileRead::TooLarge;
  }
  if (std::ferror(file.get())) return FileRead::NotOpened;
  return FileRead::Ok;
}

// The line of the normalised text at a byte position of the parser.
int64_t LineAt(const std::string& json, size_t byte) {
  const size_t stop = std::min(byte, json.size());
  return 1 + std::count(json.begin(), json.begin() + static_cast<std::ptrdiff_t>(stop), '\n');
}

// The parser's reason without its own prefix and position (which counts in
// the normalised text, not the file).
std::string ParserReason(const std::string& what) {
  const size_t column = what.find("column ");
  if (column != std::string::npos) {
    const size_t colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  const size_t bracket = what.find("] ");
  return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

// On success errorLine is 0 and reason is empty; on failure `json` holds only a part and must not
// be parsed.
bool NormalizeJson5(std::string_view text, std::string& json, int64_t& errorLine, std::string& reason) {
  Json5Normalizer normalizer(text, json);
  if (normalizer.Run()) {
    errorLine = 0;
    reason.clear();
    return true;
  }
  errorLine = normalizer.line();
  reason = normalizer.reason();
  return false;
}

// Times are in tester periods: character i falls at i × period − phase, where `period` is the
// row's own multiplier. A first character among p, n, P and N followed only by dots makes a clock
// row, which has no changes. Any of '=' or 2–9 makes a bus, and anything else a one-bit signal.
WaveJsonWave ParseWaveJsonWave(std::string_view wave, double period, double phase,
                               const std::vector<std::string>& data) {
  WaveJsonWave result;
  // Characters as UTF-8 sequences (a stray multi-byte character is one
  // unknown character, not several).
  std::vector<std::string_view> characters;
  for (size_t i = 0; i < wave.size();) {
    const size_t size = CharacterSize(wave, i);
    characters.push_back(wave.substr(i, size));
    i += size;
  }
  result.length = static_cast<int64_t>(characters.size());
  if (characters.empty()) return result;

  // A multi-byte character gives '\0', which the switch below treats as unknown.
  auto single = [&](size_t i) { return characters[i].size() == 1 ? characters[i][0] : '\0'; };
  const bool clockRow = IsClockCharacter(single(0)) &&
                        std::all_of(characters.begin() + 1, characters.end(),
                                    [](std::string_view c) { return c == "."; });
  if (clockRow) {
    result.kind = KIND_CLOCK;
    result.clock = single(0);
    return result;
  }
  const bool bus =
      std::any_of(characters.begin(), characters.end(), [](std::string_view c) { return c.size() == 1 && IsBusCharacter(c[0]); });
  result.kind = bus ? KIND_BUS : KIND_SIGNAL;

  using Change = WaveJsonWave::Change;
  // A change that repeats the last value and style is skipped, so "00" adds one change. Data items
  // pass `always`, so two equal items in a row still make two edges.
  auto add = [&](double t, int32_t value, int32_t arrow, int32_t color, std::string text, bool always) {
    if (!always && !result.changes.empty()) {
      const Change& last = result.changes.back();
      if (last.value == value && last.arrow == arrow && last.color == color && last.text == text) return;
    }
    result.changes.push_back(Change{t, value, arrow, color, std::move(text)});
  };
  const double half = period / 2;
  // Each clock character makes a full cycle: with a multiplier of 2, 'p' at 0 is high at 0 and low
  // at 1.
  auto clock = [&](char c, double t) {
    switch (c) {
      case 'p':
        add(t, LV_H, 0, 0, {}, false);
        add(t + half, LV_L, 0, 0, {}, false);
        break;
      case 'P':
        add(t, LV_H, 1, 0, {}, false);
        add(t + half, LV_L, 0, 0, {}, false);
        break;
      case 'n':
        add(t, LV_L, 0, 0, {}, false);
        add(t + half, LV_H, 0, 0, {}, false);
        break;
      default:  // 'N'
        add(t, LV_L, 2, 0, {}, false);
        add(t + half, LV_H, 0, 0, {}, false);
        break;
    }
  };

  // In a row that is no clock row, "p..0" pulses at 0, 1 and 2 and goes low at 3.
  char lastClock = 0;  // a clock character the dots after it repeat
  for (size_t i = 0; i < characters.size(); ++i) {
    const double t = static_cast<double>(i) * period - phase;
    const char c = single(i);
    switch (c) {
      case '0':
      case 'l': add(t, LV_L, 0, 0, {}, false); break;
      case 'L': add(t, LV_L, 2, 0, {}, false); break;
      case '1':
      case 'h': add(t, LV_H, 0, 0, {}, false); break;
      case 'H': add(t, LV_H, 1, 0, {}, false); break;
      case 'x': add(t, LV_X, 0, 0, {}, false); break;
      case 'z': add(t, LV_Z, 0, 0, {}, false); break;
      case 'u': add(t, LV_ALH, 0, 0, {}, false); break;
      case 'd': add(t, LV_AHL, 0, 0, {}, false); break;
      case 'p':
      case 'n':
      case 'P':
      case 'N': clock(c, t); break;
      default:
        if (IsBusCharacter(c)) {
          // '=' takes colour 0; a digit d takes entry d − 2 of kWaveJsonDigitColors.
          const int32_t color = c == '=' ? 0 : kWaveJsonDigitColors[static_cast<size_t>(c - '2')];
          // Data items are used in order. Once they run out, the row is marked short and the
          // character draws X in its colour.
          if (result.dataUsed < data.size()) {
            add(t, LV_BUS, 0, color, data[result.dataUsed++], true);
          } else {
            result.dataShort = true;
            add(t, LV_X, 0, color, {}, false);
          }
          break;
        }
        // '.' and '|' are known and only continue; an unknown character is recorded once, with its
        // first place and a count.
        if (c != '.' && c != '|') {
          const std::string character(characters[i]);
          auto known = std::find_if(result.unknown.begin(), result.unknown.end(),
                                    [&](const WaveJsonWave::Unknown& u) { return u.character == character; });
          if (known == result.unknown.end()) {
            result.unknown.push_back({character, static_cast<int64_t>(i), 1});
          } else {
            ++known->count;
          }
        }
        // The value goes on; a clock goes on ticking.
        if (lastClock != 0) {
          clock(lastClock, t);
        } else if (i == 0) {
          add(t, LV_X, 0, 0, {}, false);
        }
        continue;
    }
    // Only reached by characters the switch handled, so an unknown character leaves a pending
    // clock repeating.
    lastClock = IsClockCharacter(c) ? c : 0;
  }
  return result;
}

// Progress is reported at 0.3, 0.5, 0.8 and 1.0. Each cancel returns before Finish, so the
// document stays as it was.
ImportResult LoadByWaveJson(CPlsDoc& doc, const std::string& path, const WaveJsonImportOptions& options,
                            ImportProgress* progress) {
  const double period = options.period;
  if (!std::isfinite(period) || period <= 0.0) return ImportResult::Failure(msg::ImportPeriodNotReadable);
  auto report = [&](double fraction) { return !progress || progress->Report(fraction); };

  std::string text;
  switch (ReadWholeFile(path, text)) {
    case FileRead::NotOpened: return ImportResult::Failure(msg::ImportFileNotOpened);
    case FileRead::TooLarge: return ImportResult::Failure(msg::WaveJsonTooLarge);
    case FileRead::Ok: break;
  }
  if (!report(0.3)) return ImportResult::Cancelled();
  // Text that is not valid UTF-8 is re-decoded with DecodeCp932.
  if (!IsValidUtf8(text)) text = DecodeCp932(text);

  std::string json;
  int64_t errorLine = 0;
  std::string reason;
  if (!NormalizeJson5(text, json, errorLine, reason)) {
    // The line is counted by the normaliser in the source text.
    return ImportResult::Failure(Fill(msg::WaveJsonNotJson, {reason}), errorLine);
  }
  // The source text is released before parsing, so it, the normalised text and the parsed tree are
  // not all held at once.
  text.clear();
  text.shrink_to_fit();
  if (!report(0.5)) return ImportResult::Cancelled();

  Json root;
  try {
    root = Json::parse(json);
  } catch (const Json::parse_error& error) {
    // error.byte counts in the normalised text, whose lines follow the file's as the normaliser
    // keeps them.
    return ImportResult::Failure(Fill(msg::WaveJsonNotJson, {ParserReason(error.what())}), LineAt(json, error.byte));
  } catch (const Json::exception& error) {
    return ImportResult::Failure(Fill(msg::WaveJsonNotJson, {ParserReason(error.what())}));
  }
  json.clear();
  json.shrink_to_fit();
  if (!report(0.8)) return ImportResult::Cancelled();

  if (!root.is_object()) return ImportResult::Failure(msg::WaveJsonNotObject);
  const Json* signals = Member(root, "signal");
  if (!signals || !signals->is_array()) return ImportResult::Failure(msg::WaveJsonNoSignalList);

  WaveJsonBuilder builder(doc, period);
  builder.Rows(*signals, "", 0);
  if (!builder.ok()) return ImportResult::Failure(builder.failure());
  // A list that is empty, or holds only items Rows rejected, fails like a missing list.
  if (builder.RowCount() == 0) return ImportResult::Failure(msg::WaveJsonNoSignalList);
  builder.Texts(root);
  builder.Scale(root);
  builder.Edges(root);
  if (!report(1.0)) return ImportResult::Cancelled();
  ImportResult result = ImportResult::Success();
  builder.Finish(doc, result);
  return result;
}

}  // namespace pulsor
