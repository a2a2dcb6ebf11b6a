/*
 * Reads a TDML timing diagram, which is XML, in two passes. First, TdmlXmlReader feeds the file to
 * expat in 1 MiB pieces and flattens it into a list of start, end, text and declaration elements.
 * It lower-cases names, drops inline markup and refuses entity declarations, and the list is then
 * read through a cursor. Next, TdmlWalk visits that list once. It tracks the open element names,
 * the current signal, the current cursor and the number slot, so each text is read by the
 * innermost element around it and by the state that earlier start tags set. Rows, cursors, limits
 * and annotations are built aside; Finish cleans bus texts and converts limits, and only then does
 * Place append everything to the chart and set clocks, grid and zoom. Progress runs to 0.8 while
 * parsing and from 0.8 to 1 during the walk.
 */
#include "import/tdml_reader.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "document/encoding.h"
#include "import/import_messages.h"
#include "model/time_value.h"
#include "view/draw/recording_surface.h"

namespace pulsor {

namespace {

// Named in internal error messages.
constexpr std::string_view kReaderName = "LoadByTDML";

// Expat is fed in pieces of this size, with a progress report after each.
constexpr size_t kParseBlock = size_t{1} << 20;
// The walk reports progress every so many elements.
constexpr size_t kWalkReportEvery = 4096;
// Extra row height for a cursor or an annotation drawn on a row.
constexpr int32_t kMarkedRowExtra = 24;

// Lower-cases ASCII only. Every other byte, including UTF-8 sequences, is kept as it is.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// These elements never enter the list. Because OnStart returns before FlushText for them, the text
// on both sides joins into one text element: "V<sub>DD</sub>" gives the single text "VDD".
bool IsInlineMarkup(std::string_view lowerName) {
  return lowerName == "sub" || lowerName == "super" || lowerName == "highlight" || lowerName == "not";
}

// Line breaks vanish, and so do the blanks and tabs that indent the next line:
// a text that spans lines is joined without a blank.
std::string JoinLines(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  bool lineStart = false;
  for (char c : raw) {
    if (c == '\r') continue;
    if (c == '\n') {
      lineStart = true;
      continue;
    }
    if (lineStart && (c == ' ' || c == '\t')) continue;
    lineStart = false;
    out += c;
  }
  return out;
}

// ---- Building the element list with expat ------------------------------------------

struct ParseState {
  // elements points at the reader's list. depth counts open elements other than inline markup.
  // refused keeps the first refusal code.
  XML_Parser parser = nullptr;
  std::vector<TdmlElement>* elements = nullptr;
  std::string pendingText;
  int32_t depth = 0;
  // Inline markup elements are left out, but their end tags must be too.
  std::vector<bool> openIsInline;
  int32_t refused = TDML_READ_OK;
};

// Text is gathered until the next structural event, then stored with the name holding the text.
// Its depth is one more than the start element it sits in, because OnStart records the depth
// before incrementing it.
void FlushText(ParseState& state) {
  if (state.pendingText.empty()) return;
  std::string text = JoinLines(state.pendingText);
  state.pendingText.clear();
  // Text outside every element is dropped.
  if (text.empty() || state.depth <= 0) return;
  TdmlElement element;
  element.kind = TDML_TEXT;
  element.name = std::move(text);
  element.depth = state.depth;
  state.elements->push_back(std::move(element));
}

// Only the first code is kept. XML_FALSE makes the stop final, so XML_Parse returns an error
// status, which LoadBytes reads after checking `refused`.
void Refuse(ParseState& state, int32_t code) {
  if (state.refused == TDML_READ_OK) state.refused = code;
  XML_StopParser(state.parser, XML_FALSE);
}

// Inline markup pushes true without flushing, so its text continues the surrounding text. The
// depth check runs before anything is pushed, and the parser stops there.
void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  ParseState& state = *static_cast<ParseState*>(data);
  std::string lowerName = Lower(name);
  if (IsInlineMarkup(lowerName)) {
    state.openIsInline.push_back(true);
    return;
  }
  FlushText(state);
  if (state.depth >= TdmlXmlReader::kMaxDepth) {
    Refuse(state, TDML_READ_TOO_DEEP);
    return;
  }
  state.openIsInline.push_back(false);
  TdmlElement element;
  element.kind = TDML_START;
  element.name = std::move(lowerName);
  element.depth = state.depth;
  // expat passes attributes as a name, value, name, value array ending in a null. Names are
  // lower-cased and values are kept as they are.
  for (const XML_Char** a = attributes; a && a[0]; a += 2) element.attributes.emplace_back(Lower(a[0]), a[1]);
  state.elements->push_back(std::move(element));
  ++state.depth;
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  ParseState& state = *static_cast<ParseState*>(data);
  // openIsInline has one entry per open element, inline or not, so each end tag pops the entry its
  // own start tag pushed.
  const bool isInline = !state.openIsInline.empty() && state.openIsInline.back();
  if (!state.openIsInline.empty()) state.openIsInline.pop_back();
  if (isInline) return;
  FlushText(state);
  // Decremented before the element is stored, so an end element has the same depth as its start,
  // which SkipToEnd relies on.
  --state.depth;
  TdmlElement element;
  element.kind = TDML_END;
  element.name = Lower(name);
  element.depth = state.depth;
  state.elements->push_back(std::move(element));
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  ParseState& state = *static_cast<ParseState*>(data);
  // expat may deliver one text in several calls, including across pieces, so text is only appended
  // here.
  state.pendingText.append(text, static_cast<size_t>(length));
}

void AddDeclaration(ParseState& state, std::string name) {
  // Flushed first so that text before a declaration keeps its place in the list.
  FlushText(state);
  TdmlElement element;
  element.kind = TDML_DECLARATION;
  element.name = std::move(name);
  element.depth = state.depth;
  state.elements->push_back(std::move(element));
}

void XMLCALL OnXmlDeclaration(void* data, const XML_Char*, const XML_Char*, int) {
  AddDeclaration(*static_cast<ParseState*>(data), "?xml");
}

void XMLCALL OnProcessingInstruction(void* data, const XML_Char* target, const XML_Char*) {
  AddDeclaration(*static_cast<ParseState*>(data), "?" + Lower(target));
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  AddDeclaration(*static_cast<ParseState*>(data), "!doctype");
}

// Entities are where XML reads other files and where it can expand a few
// bytes into gigabytes; no timing diagram needs one, so a document that
// declares any is not read at all.
void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
  // The first entity declaration refuses the whole document, wherever it stands.
  Refuse(*static_cast<ParseState*>(data), TDML_READ_ENTITY_REFUSED);
}

// Never called while no external entity is declared (those are refused
// above); should one get here, nothing is loaded and the parse fails.
int XMLCALL OnExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  // Returning an error makes expat report an external-entity failure, which CodeOfError maps to
  // TDML_READ_ENTITY_REFUSED.
  return XML_STATUS_ERROR;
}

// What expat's complaint means in the reader's own result codes.
int32_t CodeOfError(XML_Error error, const ParseState& state, std::string_view text, size_t at) {
  // An end tag once the root element is closed: more end tags than start
  // tags. Expat stops at the "<" or just after it.
  if (state.depth == 0 && !state.elements->empty() && at < text.size()) {
    // If expat stopped just after the '<' of "</x>", stepping back one byte makes rest start with
    // "</".
    const std::string_view rest = text.substr(at > 0 && text[at - 1] == '<' ? at - 1 : at);
    if (rest.substr(0, 2) == "</") return TDML_READ_TOO_MANY_END_TAGS;
  }
  switch (error) {
    case XML_ERROR_NO_ELEMENTS:
      // The document ends while elements are still open.
      return state.depth > 0 ? TDML_READ_TOO_MANY_START_TAGS : TDML_READ_TAG_UNCLOSED;
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
      return TDML_READ_TAG_UNCLOSED;
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
    case XML_ERROR_EXTERNAL_ENTITY_HANDLING:
    case XML_ERROR_UNDEFINED_ENTITY:
    case XML_ERROR_RECURSIVE_ENTITY_REF:
    case XML_ERROR_ENTITY_DECLARED_IN_PE:
      return TDML_READ_ENTITY_REFUSED;
    default:
      return TDML_READ_BROKEN_TAG;
  }
}

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// True when nothing but blanks (or nothing at all) is there.
bool OnlyBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

// Clears the list first, so a file that cannot be opened leaves it empty. Reads in 64 KiB blocks
// until a short read, and ferror then tells a read failure from the end of the file.
int32_t TdmlXmlReader::Load(const std::string& path, ImportProgress* progress, double progressShare) {
  elements_.clear();
  cursor_ = 0;
  cancelled_ = false;
  if (path.empty()) return TDML_READ_NOT_OPENED;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return TDML_READ_NOT_OPENED;
  std::string bytes;
  char block[65536];
  bool failed = false;
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, file);
    bytes.append(block, got);
    if (got < sizeof block) {
      failed = std::ferror(file) != 0;
      break;
    }
  }
  std::fclose(file);
  // A directory, or a file that fails while it is read.
  if (failed) return TDML_READ_NOT_OPENED;
  return LoadBytes(bytes, progress, progressShare);
}

// Parses `bytes` into the element list. On refusal, error or cancel the list is left empty, and a
// cancel returns TDML_READ_OK with cancelled_ set.
int32_t TdmlXmlReader::LoadBytes(std::string_view bytes, ImportProgress* progress, double progressShare) {
  elements_.clear();
  cursor_ = 0;
  cancelled_ = false;
  // An empty document has no elements; the walk then says what is missing.
  if (OnlyBlanks(bytes)) return TDML_READ_OK;

  // Everything is handed to expat as UTF-8, whatever the document declares.
  const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : DecodeOutsideText(bytes);
  // The "UTF-8" passed to XML_ParserCreate overrides any encoding the document declares.
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
  // Failure to create the parser is reported as a broken tag.
  if (!parser) return TDML_READ_BROKEN_TAG;
  ParseState state;
  state.parser = parser.get();
  state.elements = &elements_;
  XML_SetUserData(parser.get(), &state);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetXmlDeclHandler(parser.get(), OnXmlDeclaration);
  XML_SetProcessingInstructionHandler(parser.get(), OnProcessingInstruction);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);
  XML_SetEntityDeclHandler(parser.get(), OnEntityDeclaration);
  XML_SetExternalEntityRefHandler(parser.get(), OnExternalEntity);
  // Parameter entities are never parsed, so an external DTD subset is not read.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

  size_t done = 0;
  for (;;) {
    // Each piece is at most 1 MiB, so the cast to int cannot overflow. The piece that reaches the
    // end is marked final. Empty text cannot get here because of the OnlyBlanks check.
    const size_t piece = std::min(kParseBlock, text.size() - done);
    const bool last = done + piece == text.size();
    const XML_Status status =
        XML_Parse(parser.get(), text.data() + done, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE);
    // Checked before the status because Refuse itself makes XML_Parse fail, and the refusal's own
    // code must be the one returned.
    if (state.refused != TDML_READ_OK) {
      elements_.clear();
      return state.refused;
    }
    if (status != XML_STATUS_OK) {
      const XML_Index at = XML_GetCurrentByteIndex(parser.get());
      const int32_t code = CodeOfError(XML_GetErrorCode(parser.get()), state, text,
                                       at >= 0 ? static_cast<size_t>(at) : text.size());
      elements_.clear();
      return code;
    }
    done += piece;
    // Example: with progressShare 0.8 and 3 of 4 MiB parsed, it reports 0.6.
    if (progress && !progress->Report(progressShare * static_cast<double>(done) / static_cast<double>(text.size()))) {
      cancelled_ = true;
      elements_.clear();
      return TDML_READ_OK;
    }
    if (last) break;
  }
  return TDML_READ_OK;
}

// Any code not listed gets the broken-tag text.
std::string_view TdmlXmlReader::CodeText(int32_t code) {
  switch (code) {
    case TDML_READ_OK: return msg::TdmlReadOk;
    case TDML_READ_NOT_OPENED: return msg::TdmlReadNotOpened;
    case TDML_READ_TAG_UNCLOSED: return msg::TdmlReadTagUnclosed;
    case TDML_READ_NO_TAG_NAME: return msg::TdmlReadNoTagName;
    case TDML_READ_TOO_MANY_END_TAGS: return msg::TdmlReadTooManyEndTags;
    case TDML_READ_TOO_MANY_START_TAGS: return msg::TdmlReadTooManyStartTags;
    case TDML_READ_ENTITY_REFUSED: return msg::TdmlReadEntityRefused;
    case TDML_READ_TOO_DEEP: return msg::TdmlReadTooDeep;
    default: return msg::TdmlReadBrokenTag;
  }
}

// The cursor stops at the list's size and never passes it, and the result says whether an element
// is there.
bool TdmlXmlReader::Next() {
  if (cursor_ < elements_.size()) ++cursor_;
  return cursor_ < elements_.size();
}

bool TdmlXmlReader::Back() {
  if (cursor_ == 0) return false;
  --cursor_;
  return true;
}

int32_t TdmlXmlReader::Kind() const { return AtEnd() ? -1 : elements_[cursor_].kind; }

const std::string& TdmlXmlReader::Name() const {
  // A static empty string, so the returned reference stays valid at the end of the list.
  static const std::string kNone;
  return AtEnd() ? kNone : elements_[cursor_].name;
}

// Names are stored lower-cased, so callers pass lower-case names. The first match wins. A missing
// attribute and an empty one both give "".
std::string TdmlXmlReader::Attribute(std::string_view name) const {
  if (AtEnd()) return {};
  for (const auto& [key, value] : elements_[cursor_].attributes) {
    if (key == name) return value;
  }
  return {};
}

// Matches both name and depth, so a nested element of the same name is passed over. Example: in
// <view.group><view.group/></view.group>, the inner end has depth one more than the outer start.
// On true the cursor rests on the matching end. On false it is at the end of the list.
bool TdmlXmlReader::SkipToEnd() {
  if (AtEnd() || elements_[cursor_].kind != TDML_START) return false;
  const std::string& name = elements_[cursor_].name;
  const int32_t depth = elements_[cursor_].depth;
  while (Next()) {
    const TdmlElement& element = elements_[cursor_];
    if (element.kind == TDML_END && element.depth == depth && element.name == name) return true;
  }
  return false;
}

// ---- The walk -------------------------------------------------------------------------

namespace {

// The leading decimal number of a text, as C's atof reads it; 0 when there is
// none.
double DecimalValue(std::string_view text) {
  std::string trimmed = TrimBlanks(text);
  std::string_view view = trimmed;
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  // std::from_chars still sets `end` past the digits on out-of-range input. "1e400" reads as
  // infinity, "-1e400" as minus infinity, and "1e-400" as 0.
  if (error == std::errc::result_out_of_range) {
    // Too large reads as infinite, too small as 0, as strtod reads them.
    const std::string_view number(view.data(), static_cast<size_t>(end - view.data()));
    const size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-') return 0.0;
    return number.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  // Text with no leading number, such as "abc" or "", reads as 0.
  if (error != std::errc()) return 0.0;
  return value;
}

// The leading integer of a text, as C's atoi reads it, held to the int range.
long long IntegerValue(std::string_view text) {
  // Infinities read as 0. Other values are clamped, then truncated toward zero: "3.7" gives 3 and
  // "1e12" gives 2147483647.
  const double value = DecimalValue(text);
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Picoseconds per TDML time unit from `default.time.units`; 0 when it cannot
// be read.
double ParseTimeUnits(std::string_view attribute) {
  // Blanks are removed, the text is lower-cased and one trailing 's' is dropped before it is split
  // at each 'e'. "1e-9 s" becomes "1e-9" and gives 10^(-9+12) = 1000 ps. "0.000001" gives 1e6 ps.
  // "ns" becomes "n", which has no number, so the result is 0.
  std::string text;
  for (char c : attribute) {
    if (c != ' ') text += c;
  }
  text = Lower(text);
  if (!text.empty() && text.back() == 's') text.pop_back();
  std::vector<std::string_view> pieces;
  std::string_view rest = text;
  for (;;) {
    const size_t e = rest.find('e');
    pieces.push_back(rest.substr(0, e));
    if (e == std::string_view::npos) break;
    rest.remove_prefix(e + 1);
  }
  double unit = 0.0;
  if (pieces.size() == 1) {
    unit = DecimalValue(pieces[0]) * 1e12;
  } else if (pieces.size() == 2) {
    // Only the power counts: 1e-9 and 2e-9 both give a nanosecond.
    unit = std::pow(10.0, DecimalValue(pieces[1]) + 12.0);
  }
  // A text with two or more 'e's, or one that gives a zero, negative or non-finite unit, is
  // unreadable.
  return std::isfinite(unit) && unit > 0.0 ? unit : 0.0;
}

// Values with no counterpart here are returned unchanged, so an event without a state repeats
// them.
int InverseValue(int value) {
  switch (value) {
    case LV_L: return LV_H;
    case LV_H: return LV_L;
    case LV_DLH: return LV_DHL;
    case LV_DHL: return LV_DLH;
    case LV_ALH: return LV_AHL;
    case LV_AHL: return LV_ALH;
    case LV_Q1: return LV_Q2;
    case LV_Q2: return LV_Q1;
    default: return value;
  }
}

// The value the first character of `s` names, or -1.
int StateValue(std::string_view state) {
  if (state.empty()) return -1;
  switch (state.front()) {
    case '0': case 'L': case 'l': return LV_L;
    case '1': case 'H': case 'h': return LV_H;
    case 'V': case 'v': return LV_HL;
    case 'X': case 'x': return LV_X;
    case 'Z': case 'z': return LV_Z;
    default: return -1;
  }
}

// Which field the text of the next <number> element fills. Start tags set it and </number> resets
// it.
enum class NumberSlot { None, Period, Duty, TimeOffset, LimitValue, Msb, Lsb, JitterFalling, JitterRising };
// Whether a limit text fills the minimum or the maximum of the current cursor's limits.
enum class LimitSelector { None, Minimum, Maximum };

// Where an event put its first change point.
struct EventPlace {
  size_t row = 0;
  double time = 0.0;
};

// A text annotation whose vertical place is known once every row has its
// final height.
struct PendingAnnotation {
  // The comment's times are final. Its y is set in Place from the row's top, which is known only
  // once every row has its final height.
  SComment comment;
  int row = -1;  // the row (among the new ones) it stands on, or -1
  int32_t yOffset = 0;
  int32_t height = 0;
};

// Estimates text sizes when the caller has no fonts to measure with.
class EstimatedMeasure : public TextMeasure {
 public:
  // Estimates from the font height alone and ignores the face and weight.
  int TextWidth(std::string_view text, const FontSpec& font) override {
    return RecordingSurface::TextWidth(text, font.height);
  }
  int TextHeight(std::string_view, const FontSpec& font) override { return font.height; }
};

// Holds the state of one pass over the element list. It is filled by Run and then emptied into the
// chart by Place, which moves its rows and comments out.
class TdmlWalk {
 public:
  TdmlWalk(TdmlXmlReader& xml, TextMeasure& measure, ImportProgress* progress, double progressStart, size_t fileSize)
      : xml_(xml), measure_(measure), progress_(progress), progressStart_(progressStart), fileSize_(fileSize) {}

  // Visits every element; false with `result` filled when it stops.
  bool Run(ImportResult& result);
  // Moves what the walk built into the chart and sets its scale.
  void Place(CPlsDoc& doc);

 private:
  // Stores the message, and Run turns it into a failure result.
  bool Fail(std::string_view message) {
    message_ = std::string(message);
    return false;
  }
  bool Start();
  bool End();
  bool Text();
  bool TimingDiagram();
  bool SelectSlot(NumberSlot slot, std::string_view noSignal);
  bool Signal();
  bool Event();
  bool AddChangePoint(CSignal& row, int value, double time, const std::string& vs);
  bool Relationship();
  bool TwoEdge();
  bool OneEdge();
  bool CursorPointer();
  bool Annotation();
  bool NumberText(const std::string& text);
  bool AnnotationText(const std::string& text);
  const EventPlace* FindEvent(const std::string& id) const;
  void MarkRow(size_t row);
  bool Finish();
  void CleanTexts();
  void ConvertLimits();

  TdmlXmlReader& xml_;
  TextMeasure& measure_;
  ImportProgress* progress_;
  double progressStart_;
  size_t fileSize_;
  std::string message_;

  // Picoseconds per TDML time unit. It stays 0 until a timing.diagram element gives it a value,
  // and Finish fails while it is 0.
  double unit_ = 0.0;
  std::vector<CSignal> rows_;
  // Parallel to rows_: each row's id, which signal.ptr is matched against.
  std::vector<std::string> rowIds_;
  // Event ids mapped to where they were drawn. std::map keeps element addresses stable on
  // insertion, so pointers from FindEvent stay valid.
  std::map<std::string, EventPlace> events_;
  // Pairs of connection id and name, in document order.
  std::vector<std::pair<std::string, std::string>> connections_;
  std::string connectionId_;
  // The latest signal. No end tag resets it, so elements after a </signal> still refer to that
  // row.
  int signal_ = -1;
  std::vector<SCursor> cursors_;
  std::vector<std::string> cursorIds_;
  // Parallel to cursors_ and cursorIds_. All three grow together in Relationship, which Place
  // relies on to link each limit to its cursor.
  std::vector<SCursorRow> limits_;
  // Set by a relationship or a tdml.cc element and reset by </tdml.cc>.
  int cursor_ = -1;
  LimitSelector selector_ = LimitSelector::None;
  NumberSlot slot_ = NumberSlot::None;
  bool annotationOpen_ = false;
  // Where the annotation's next text goes, and what places it.
  double annotationTime_ = 0.0;
  int annotationRow_ = -1;
  int32_t annotationY_ = 0;
  std::vector<PendingAnnotation> annotations_;
  // The names of the open elements, innermost last: a text belongs to the
  // innermost.
  std::vector<std::string> open_;
  size_t firstCursor_ = 0;
};

// Dispatches each element by kind and ignores declarations. After all elements, Finish validates
// what was built.
bool TdmlWalk::Run(ImportResult& result) {
  const std::vector<TdmlElement>& elements = xml_.elements();
  size_t visited = 0;
  for (xml_.First(); !xml_.AtEnd(); xml_.Next()) {
    bool ok = true;
    switch (xml_.Kind()) {
      case TDML_START: ok = Start(); break;
      case TDML_END: ok = End(); break;
      case TDML_TEXT: ok = Text(); break;
      case TDML_DECLARATION: break;
      default: ok = Fail(InternalErrorMessage(kReaderName, 2)); break;
    }
    if (!ok) {
      result = ImportResult::Failure(message_);
      return false;
    }
    // Reports every 4096 elements. The share maps the cursor's position onto the range from
    // progressStart_ to 1, so halfway through with a start of 0.8 gives 0.9.
    if (progress_ && ++visited % kWalkReportEvery == 0) {
      const double share = static_cast<double>(xml_.Position()) / static_cast<double>(elements.size());
      if (!progress_->Report(progressStart_ + (1.0 - progressStart_) * share)) {
        result = ImportResult::Cancelled();
        return false;
      }
    }
  }
  if (!Finish()) {
    result = ImportResult::Failure(message_);
    return false;
  }
  result = ImportResult::Success();
  return true;
}

bool TdmlWalk::Start() {
  const std::string& name = xml_.Name();
  if (name == "tdml.admin.info" || name == "view.group") {
    // Skipped with everything inside; the element list is balanced, so the
    // matching end is always there.
    xml_.SkipToEnd();
    return true;
  }
  // Pushed before dispatch so texts inside see it as innermost. End pops it.
  open_.push_back(name);
  if (name == "timing.diagram") return TimingDiagram();
  if (name == "connection") {
    // Remembered for the conn.name texts inside this connection.
    connectionId_ = xml_.Attribute("id");
    return true;
  }
  if (name == "conn.ptr") {
    const std::string id = xml_.Attribute("conn.id");
    // Renames the current signal after the first earlier connection with this id. With no signal
    // or no match, nothing changes.
    for (auto& [connection, connectionName] : connections_) {
      if (connection == id && signal_ >= 0) {
        rows_[static_cast<size_t>(signal_)].name = connectionName;
        break;
      }
    }
    return true;
  }
  // Each of these needs a current signal. The slot applies to the <number> texts inside it.
  if (name == "period") return SelectSlot(NumberSlot::Period, msg::TdmlSyntax20);
  if (name == "duty.cycle") return SelectSlot(NumberSlot::Duty, msg::TdmlSyntax21);
  if (name == "time.offset") return SelectSlot(NumberSlot::TimeOffset, msg::TdmlSyntax22);
  if (name == "msb") return SelectSlot(NumberSlot::Msb, msg::TdmlSyntax30);
  if (name == "lsb") return SelectSlot(NumberSlot::Lsb, msg::TdmlSyntax31);
  if (name == "jitter.falling") return SelectSlot(NumberSlot::JitterFalling, msg::TdmlSyntax31_2);
  if (name == "jitter.rising") return SelectSlot(NumberSlot::JitterRising, msg::TdmlSyntax31_3);
  if (name == "tdml.value") {
    if (signal_ < 0) return Fail(msg::TdmlSyntax22);
    const std::string type = xml_.Attribute("value.type");
    if (type.empty()) return Fail(msg::TdmlValueTypeNotFound);
    slot_ = NumberSlot::LimitValue;
    // Only "MIN"/"min" and "MAX"/"max" set the selector. Any other type keeps the current
    // selector, which is None after an earlier </tdml.value>, </msb> or </lsb>.
    if (type == "MIN" || type == "min") selector_ = LimitSelector::Minimum;
    if (type == "MAX" || type == "max") selector_ = LimitSelector::Maximum;
    return true;
  }
  if (name == "signal") return Signal();
  if (name == "e") return Event();
  if (name == "relationship") return Relationship();
  if (name == "two.edge") return TwoEdge();
  if (name == "one.edge") return OneEdge();
  if (name == "tdml.cc") return CursorPointer();
  if (name == "annotation") return Annotation();
  return true;
}

bool TdmlWalk::End() {
  const std::string& name = xml_.Name();
  if (!open_.empty()) open_.pop_back();
  // A slot lasts until </number>, so each number element fills one field.
  if (name == "number") slot_ = NumberSlot::None;
  if (name == "tdml.value" || name == "msb" || name == "lsb") selector_ = LimitSelector::None;
  if (name == "tdml.cc") cursor_ = -1;
  if (name == "annotation") annotationOpen_ = false;
  return true;
}

// Dispatches on the innermost open element. Texts in elements not listed here are ignored.
bool TdmlWalk::Text() {
  // Text outside every element never reaches the list.
  if (open_.empty()) return Fail(InternalErrorMessage(kReaderName, 3));
  const std::string& inside = open_.back();
  const std::string& text = xml_.Name();
  if (inside == "number") return NumberText(text);
  if (inside == "order.of.mag") {
    // Appended after the number's text. A number "5" followed by an order.of.mag "ns" makes "5ns",
    // which ConvertLimits reads with ParseTime.
    if (cursor_ >= 0 && selector_ != LimitSelector::None) {
      SCursorRow& limit = limits_[static_cast<size_t>(cursor_)];
      (selector_ == LimitSelector::Minimum ? limit.minText : limit.maxText) += text;
    }
    return true;
  }
  if (inside == "conn.name") {
    // Paired with the id of the latest connection start.
    connections_.emplace_back(connectionId_, text);
    return true;
  }
  if (inside == "conn.mnemonic") {
    if (signal_ < 0) return Fail(msg::TdmlSyntax0);
    rows_[static_cast<size_t>(signal_)].name = text;
    return true;
  }
  if (inside == "parm.symbol") {
    // Without a current cursor the symbol is ignored.
    if (cursor_ >= 0) cursors_[static_cast<size_t>(cursor_)].label = text;
    return true;
  }
  if (inside == "annotation") return AnnotationText(text);
  return true;
}

bool TdmlWalk::TimingDiagram() {
  unit_ = ParseTimeUnits(xml_.Attribute("default.time.units"));
  if (unit_ <= 0.0) return Fail(msg::TdmlTimeUnitsNotFound);
  return true;
}

bool TdmlWalk::SelectSlot(NumberSlot slot, std::string_view noSignal) {
  if (signal_ < 0) return Fail(noSignal);
  slot_ = slot;
  return true;
}

// An id is required. show="0" gives the row height 0, and clock="1" makes a clock row that starts
// high. The new row becomes the current signal.
bool TdmlWalk::Signal() {
  const std::string id = xml_.Attribute("id");
  if (id.empty()) return Fail(msg::TdmlSignalIdNotFound);
  CSignal row = MakeSignal(ImportSignalParams(KIND_SIGNAL, ""));
  row.edges.clear();
  if (xml_.Attribute("show") == "0") row.rowHeight = 0;
  if (xml_.Attribute("clock") == "1") {
    row.kind = KIND_CLOCK;
    row.startLogic = LV_H;
  }
  rows_.push_back(std::move(row));
  rowIds_.push_back(id);
  signal_ = static_cast<int>(rows_.size()) - 1;
  return true;
}

bool TdmlWalk::Event() {
  if (signal_ < 0) return Fail(msg::TdmlSyntax6);
  CSignal& row = rows_[static_cast<size_t>(signal_)];
  const std::string id = xml_.Attribute("id");
  const std::string vs = xml_.Attribute("vs");
  // A vs attribute turns the row into a bus at least 2 bits wide.
  if (!vs.empty()) {
    row.kind = KIND_BUS;
    if (row.busWidth <= 1) row.busWidth = 2;
  }
  // A missing or unknown state repeats the inverse of the previous value, so the first event of a
  // row must name one.
  int value = StateValue(xml_.Attribute("s"));
  if (value < 0) {
    if (row.edges.empty()) return Fail(msg::TdmlSyntax7);
    value = InverseValue(row.edges.back().value());
  }
  const std::string teText = xml_.Attribute("te");
  const std::string tlText = xml_.Attribute("tl");
  // Negative times are clamped to 0, and a missing tl means tl equals te.
  const double te = std::max(0.0, DecimalValue(teText) * unit_);
  const double tl = tlText.empty() ? te : std::max(0.0, DecimalValue(tlText) * unit_);
  // A time no chart can hold is as wrong as a reversed pair.
  if (!std::isfinite(te) || !std::isfinite(tl) || te > tl) return Fail(msg::TdmlEventTimes);
  const bool hasEarlier = !row.edges.empty();
  // A row's first event must be at time 0, and each later one must not start before the row's last
  // change point.
  if (te == tl) {
    if (!hasEarlier && te != 0.0) return Fail(msg::TdmlEventTime0);
    if (hasEarlier && row.edges.back().time > te) return Fail(msg::TdmlEventTime1);
  } else {
    if (!hasEarlier && te != 0.0) return Fail(msg::TdmlEventTime2);
    if (hasEarlier && row.edges.back().time > te) return Fail(msg::TdmlEventTime3);
  }
  // Later elements find the event by its id; the first event of an id keeps it.
  if (!id.empty()) events_.emplace(id, EventPlace{static_cast<size_t>(signal_), te});
  // A window between te and tl is drawn as a transition first. Example: s="1", te="10", tl="12"
  // with 1000 ps units gives LV_DLH at 10000 ps and LV_H at 12000 ps.
  if (te < tl) {
    const int uncertain = value == LV_L ? LV_DHL : value == LV_H ? LV_DLH : LV_HL;
    row.edges.push_back(ImportEdge(uncertain, te, vs));
  }
  row.edges.push_back(ImportEdge(value, tl, vs));
  return true;
}

// Each relationship adds a cursor, its tdml.cc.ptr id and an empty limit row together, and becomes
// the current cursor.
bool TdmlWalk::Relationship() {
  SCursor cursor;
  cursor.type = 0;
  cursor.fontFace = DefaultFontFace;
  cursor.fontHeight = kImportFontHeight;
  cursor.fontWeight = kImportFontWeight;
  cursors_.push_back(std::move(cursor));
  cursorIds_.push_back(xml_.Attribute("tdml.cc.ptr"));
  limits_.emplace_back();
  cursor_ = static_cast<int>(cursors_.size()) - 1;
  return true;
}

const EventPlace* TdmlWalk::FindEvent(const std::string& id) const {
  auto found = events_.find(id);
  return found == events_.end() ? nullptr : &found->second;
}

// Each cursor or annotation on a row adds 24 again. The sum saturates at the int32 maximum.
void TdmlWalk::MarkRow(size_t row) {
  CSignal& target = rows_[row];
  target.rowHeight = static_cast<int32_t>(std::min<long long>(static_cast<long long>(target.rowHeight) + kMarkedRowExtra,
                                                              std::numeric_limits<int32_t>::max()));
}

// Uses the times and rows of two earlier events. Only the lower row (the larger index) is made
// taller.
bool TdmlWalk::TwoEdge() {
  if (cursor_ < 0) return Fail(msg::TdmlSyntax8);
  const std::string source = xml_.Attribute("source.e");
  if (source.empty()) return Fail(msg::TdmlSourceNotFound);
  const EventPlace* from = FindEvent(source);
  if (!from) return Fail(msg::TdmlSourceIllegal);
  const std::string target = xml_.Attribute("target.e");
  if (target.empty()) return Fail(msg::TdmlTargetNotFound);
  const EventPlace* to = FindEvent(target);
  if (!to) return Fail(msg::TdmlTargetIllegal);
  SCursor& cursor = cursors_[static_cast<size_t>(cursor_)];
  cursor.time1 = from->time;
  cursor.time2 = to->time;
  cursor.row1 = static_cast<int32_t>(from->row);
  cursor.row2 = static_cast<int32_t>(to->row);
  MarkRow(std::max(from->row, to->row));
  return true;
}

// Both ends of the cursor take the one event's time and row.
bool TdmlWalk::OneEdge() {
  if (cursor_ < 0) return Fail(msg::TdmlSyntax40);
  const EventPlace* at = FindEvent(xml_.Attribute("e.ptr"));
  if (!at) return Fail(msg::TdmlOneEdgeIllegal);
  SCursor& cursor = cursors_[static_cast<size_t>(cursor_)];
  cursor.time1 = cursor.time2 = at->time;
  cursor.row1 = cursor.row2 = static_cast<int32_t>(at->row);
  MarkRow(at->row);
  return true;
}

// Selects the relationship whose tdml.cc.ptr equals this id. That relationship must come earlier
// in the document, and an empty id always fails.
bool TdmlWalk::CursorPointer() {
  const std::string id = xml_.Attribute("id");
  for (size_t i = 0; i < cursorIds_.size(); ++i) {
    if (!id.empty() && cursorIds_[i] == id) {
      cursor_ = static_cast<int>(i);
      return true;
    }
  }
  return Fail(msg::TdmlCursorIdNotFound);
}

// Both offsets are required. The time is the anchor event's time (0 without one) plus x in TDML
// units, and a non-finite sum falls back to the anchor. A signal.ptr ties the annotation to a row
// and makes that row taller.
bool TdmlWalk::Annotation() {
  const std::string x = xml_.Attribute("x.offset");
  if (x.empty()) return Fail(msg::TdmlXOffsetNotFound);
  const std::string y = xml_.Attribute("y.offset");
  if (y.empty()) return Fail(msg::TdmlYOffsetNotFound);
  double anchor = 0.0;
  const std::string event = xml_.Attribute("e.ptr");
  if (!event.empty()) {
    const EventPlace* at = FindEvent(event);
    if (!at) return Fail(msg::TdmlAnnotationEventIllegal);
    anchor = at->time;
  }
  annotationRow_ = -1;
  const std::string signal = xml_.Attribute("signal.ptr");
  if (!signal.empty()) {
    auto found = std::find(rowIds_.begin(), rowIds_.end(), signal);
    if (found == rowIds_.end()) return Fail(msg::TdmlAnnotationSignalIllegal);
    annotationRow_ = static_cast<int>(found - rowIds_.begin());
    MarkRow(static_cast<size_t>(annotationRow_));
  }
  const double time = anchor + DecimalValue(x) * unit_;
  annotationTime_ = std::isfinite(time) ? time : anchor;
  annotationY_ = ClampToInt(DecimalValue(y));
  annotationOpen_ = true;
  return true;
}

// Each text piece becomes its own comment. Its width in pixels times 1000 units matches Place's
// 1000 units per pixel, so the comment spans its text at the first zoom. Example: 50 pixels with
// 1000 ps units spans 5e7 ps.
bool TdmlWalk::AnnotationText(const std::string& text) {
  if (!annotationOpen_) return Fail(msg::TdmlSyntax13);
  PendingAnnotation pending;
  SComment& comment = pending.comment;
  comment.type = 0;
  comment.text = text;
  comment.fontFace = DefaultFontFace;
  comment.fontHeight = kImportFontHeight;
  comment.fontWeight = kImportFontWeight;
  const FontSpec font{comment.fontFace, comment.fontHeight, comment.fontWeight, false};
  const double width = static_cast<double>(measure_.TextWidth(text, font)) * 1000.0 * unit_;
  comment.time1 = annotationTime_;
  comment.time2 = annotationTime_ + width;
  pending.row = annotationRow_;
  pending.yOffset = annotationY_;
  pending.height = measure_.TextHeight(text, font);
  annotations_.push_back(std::move(pending));
  // The annotation's next text follows this one.
  annotationTime_ += width;
  return true;
}

// Needs a current signal. Period and time offset are in TDML units, and duty is taken as it
// stands.
bool TdmlWalk::NumberText(const std::string& text) {
  if (signal_ < 0) return Fail(msg::TdmlSyntax17);
  CSignal& row = rows_[static_cast<size_t>(signal_)];
  switch (slot_) {
    case NumberSlot::Period: {
      const double period = DecimalValue(text) * unit_;
      row.period = std::isfinite(period) ? period : 0.0;
      break;
    }
    case NumberSlot::Duty: {
      const double duty = DecimalValue(text);
      row.duty = std::isfinite(duty) ? duty : 0.0;
      break;
    }
    case NumberSlot::TimeOffset: {
      const double phase = DecimalValue(text) * unit_;
      row.phase = std::isfinite(phase) ? phase : 0.0;
      break;
    }
    case NumberSlot::LimitValue:
      if (cursor_ >= 0 && selector_ != LimitSelector::None) {
        SCursorRow& limit = limits_[static_cast<size_t>(cursor_)];
        (selector_ == LimitSelector::Minimum ? limit.minText : limit.maxText) = text;
      }
      break;
    case NumberSlot::Msb:
      // msb sets the width to its own value for a while; lsb then makes it |msb-lsb|+1, so msb 7
      // and lsb 0 give 8. This needs msb to come before lsb.
      row.kind = KIND_BUS;
      row.busWidth = static_cast<int32_t>(IntegerValue(text));
      break;
    case NumberSlot::Lsb:
      row.kind = KIND_BUS;
      row.busWidth = static_cast<int32_t>(std::min<long long>(std::llabs(row.busWidth - IntegerValue(text)) + 1,
                                                              std::numeric_limits<int32_t>::max()));
      break;
    case NumberSlot::JitterFalling:
    case NumberSlot::JitterRising:
    case NumberSlot::None:
      break;
  }
  return true;
}

// The bus texts "'bx", "bx" and "x" mean unknown and "'bz", "bz" and "z"
// high impedance, in either case: the forms the tools write, and their
// mixed-case spellings.
bool IsBitText(std::string_view text, char bit) {
  // Case is ignored, so "'BX" is unknown and "Z" is high impedance.
  const std::string lower = Lower(text);
  const std::string one(1, bit);
  return lower == one || lower == "b" + one || lower == "'b" + one;
}
bool IsUnknownText(std::string_view text) { return IsBitText(text, 'x'); }
bool IsHighImpedanceText(std::string_view text) { return IsBitText(text, 'z'); }

// Rows that are not buses lose every text. On buses, an empty or x text becomes LV_X and a z text
// becomes LV_Z. A LV_HL point becomes LV_BUS showing its text, such as "3F". Other values keep
// their text.
void TdmlWalk::CleanTexts() {
  for (CSignal& row : rows_) {
    for (SEdge& edge : row.edges) {
      if (row.kind != KIND_BUS) {
        edge.text = EdgeText();
        continue;
      }
      const std::string_view text = edge.text.view();
      if (text.empty() || IsUnknownText(text)) {
        edge = ImportEdge(LV_X, edge.time);
      } else if (IsHighImpedanceText(text)) {
        edge = ImportEdge(LV_Z, edge.time);
      } else if (edge.value() == LV_HL) {
        // A valid bus value: the value is its text.
        edge = ImportEdge(LV_BUS, edge.time, edge.text);
      }
    }
  }
}

void TdmlWalk::ConvertLimits() {
  // A text ending in a digit is in TDML units: "5" with 1000 ps units gives 5000 ps. Any other
  // text goes to ParseTime. On success the text is rewritten in FormatTime's form.
  auto toTime = [this](std::string& text, double& time) {
    if (text.empty()) return false;
    double ps = 0.0;
    if (std::isdigit(static_cast<unsigned char>(text.back()))) {
      ps = DecimalValue(text) * unit_;
    } else if (!ParseTime(text, ps)) {
      return false;
    }
    if (!std::isfinite(ps)) return false;
    time = ps;
    text = FormatTime(ps);
    return true;
  };
  for (SCursorRow& limit : limits_) {
    // Flag bit 1 marks a minimum that was read, and bit 2 a maximum.
    if (toTime(limit.minText, limit.minLimit)) limit.flags |= 1;
    if (toTime(limit.maxText, limit.maxLimit)) limit.flags |= 2;
  }
}

bool TdmlWalk::Finish() {
  // unit_ is 0 here only if no timing.diagram element was seen, because a bad one fails where it
  // stands.
  if (unit_ <= 0.0) return Fail(msg::TdmlTimingDiagramNotFound);
  CleanTexts();
  for (CSignal& row : rows_) {
    // Bus widths from msb/lsb or vs are clamped to 2..64. Clock rows get no change point here.
    if (row.kind == KIND_BUS) row.busWidth = std::clamp(row.busWidth, 2, 64);
    if (row.kind == KIND_CLOCK) continue;
    // A row without any event shows its initial value.
    if (row.edges.empty()) row.edges.push_back(ImportEdge(row.kind == KIND_BUS ? LV_X : LV_L, 0.0));
  }
  ConvertLimits();
  return true;
}

void TdmlWalk::Place(CPlsDoc& doc) {
  const int32_t firstRow = static_cast<int32_t>(doc.signals.size());
  const int32_t firstCursor = static_cast<int32_t>(doc.cursors.size());
  // Content y of every new row's top, once all of them have their heights.
  long long top = 0;
  for (const CSignal& row : doc.signals) top += row.rowHeight;
  std::vector<long long> rowTops;
  rowTops.reserve(rows_.size());
  for (const CSignal& row : rows_) {
    rowTops.push_back(top);
    top += row.rowHeight;
  }
  for (CSignal& row : rows_) doc.signals.push_back(std::move(row));
  for (SCursor& cursor : cursors_) {
    // Cursor rows are indices among the new rows, so they are shifted by the number of rows the
    // chart had before.
    cursor.row1 += firstRow;
    cursor.row2 += firstRow;
    doc.cursors.push_back(std::move(cursor));
  }
  for (size_t i = 0; i < limits_.size(); ++i) {
    limits_[i].cursor = firstCursor + static_cast<int32_t>(i);
    doc.cursorList.rows.push_back(std::move(limits_[i]));
  }
  for (PendingAnnotation& pending : annotations_) {
    // An annotation without a row is placed from the top of the chart's content.
    const long long base = pending.row >= 0 ? rowTops[static_cast<size_t>(pending.row)] : 0;
    pending.comment.y1 = ClampToInt(static_cast<double>(base + pending.yOffset));
    pending.comment.y2 = ClampToInt(static_cast<double>(base + pending.yOffset + pending.height));
    doc.comments.push_back(std::move(pending.comment));
  }

  // Clocks run to the chart's end; a clock is not allowed far more change
  // points than the file could describe.
  ClockLimits limits;
  // At most 2^22 change points plus 64 per byte of the file. A 1,000,000-byte file allows
  // 68,194,304, or fewer if the default is lower.
  limits.maxEdges = std::min<uint64_t>(limits.maxEdges, (uint64_t{1} << 22) + 64 * static_cast<uint64_t>(fileSize_));
  doc.ExtendClocks(XToTime(doc, doc.viewWidth), limits);

  // A thousand time units per pixel, the main grid every ten pixels.
  const double pixelTime = 1000.0 * unit_;
  TimeAxis& axis = doc.timeAxis;
  if (axis.grids.empty()) axis.grids.emplace_back();
  axis.grids.front().step = 10.0 * pixelTime;
  axis.grids.front().snap = 0;
  axis.grids.front().show = 0;
  SetImportZoom(doc, pixelTime);
  const double end = doc.ChartEndTime();
  // Then fits the view to the whole chart when it has any length.
  if (end > 0.0) FitRange(doc, 0.0, end);
}

// A null measure falls back to the estimate. If the file size cannot be read it counts as 0, which
// leaves the clock cap at 2^22.
ImportResult Read(CPlsDoc& doc, const std::string& path, TextMeasure* measure, ImportProgress* progress) {
  // Parsing is the larger part of the work.
  constexpr double kParseShare = 0.8;
  TdmlXmlReader xml;
  const int32_t code = xml.Load(path, progress, kParseShare);
  // Checked before the code, because a cancelled load still returns TDML_READ_OK.
  if (xml.cancelled()) return ImportResult::Cancelled();
  if (code != TDML_READ_OK) {
    std::string message(msg::TdmlReadErrorFormat);
    // Puts the code's text in place of the format's "%s".
    message.replace(message.find("%s"), 2, TdmlXmlReader::CodeText(code));
    return ImportResult::Failure(message);
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  const size_t fileSize = error ? 0 : static_cast<size_t>(size);

  EstimatedMeasure estimate;
  TdmlWalk walk(xml, measure ? *measure : estimate, progress, kParseShare, fileSize);
  ImportResult result;
  if (!walk.Run(result)) return result;
  walk.Place(doc);
  return result;
}

}  // namespace

// The chart is changed only when the walk succeeds, so a failure or cancel leaves it as it was.
ImportResult LoadByTDML(CPlsDoc& doc, const std::string& path, TextMeasure* measure, ImportProgress* progress) {
  return Read(doc, path, measure, progress);
}

}  // namespace pulsor
