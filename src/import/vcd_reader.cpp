#include "import/vcd_reader.h"

#include <sys/stat.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/encoding.h"
#include "import/edge_spool.h"
#include "import/import_messages.h"
#include "model/page_feeder.h"
#include "model/page_memory.h"
#include "model/time_value.h"
#include "view/geometry.h"

namespace pulsor {
namespace {

constexpr std::string_view kReaderName = "LoadByVCD";

// The file is read in blocks of this size; a line longer than a block makes
// the block grow, up to the longest line we accept.
constexpr size_t kReadBlock = size_t{1} << 20;
// No simulator writes a line anywhere near this long; a file that has one is
// not a dump (a file of zeros, say), and holding it would cost its size.
constexpr size_t kMaxLineLength = size_t{16} << 20;
// A time unit is a number and a unit; only the front of a longer text can
// matter to the conversion.
constexpr size_t kMaxTimescaleText = 1024;
// Every row name carries the whole scope path, so deep nesting multiplies
// memory by the number of variables. Real hierarchies stay far below this.
constexpr size_t kMaxScopePath = 4096;
constexpr int kMaxBusWidth = 64;
// Alias rows get copies of their signal's change points. The copies may
// outgrow the file (a clock shared by many modules), but only by this many
// change points; a file that declares thousands of aliases of a busy signal
// would otherwise ask for terabytes.
constexpr int64_t kSpareChangePoints = int64_t{1} << 26;
// Bus value texts repeat (a narrow bus has few values), so equal texts share
// one block. Long texts rarely repeat and are not worth a table entry.
constexpr size_t kMaxSharedTextLength = 128;
constexpr size_t kMaxSharedTexts = size_t{1} << 16;
// Once a file of at least kPrepareFrom bytes is read to 1/kPrepareAfterPart,
// the memory its rows will take starts to be made ready.
constexpr int64_t kPrepareFrom = int64_t{16} << 20;
constexpr int64_t kPrepareAfterPart = 16;
// Bus values are widened to their declared width, which may make a text many
// times longer than the file wrote it ("b1" for a 1000-bit vector). The texts
// made may take this much, and twice what was read of the file, before the
// rest of the values are kept as the file writes them.
constexpr int64_t kTextAllowance = int64_t{256} << 20;

// Section codes: the index of the keyword in kKeywords.
enum Section : int {
  SECTION_NONE = -1,
  SECTION_COMMENT = 0,
  SECTION_END = 1,
  SECTION_TIMESCALE = 2,
  SECTION_DATE = 3,
  SECTION_ENDDEFINITIONS = 4,
  SECTION_UPSCOPE = 5,
  SECTION_VAR = 6,
  SECTION_SCOPE = 7,
  SECTION_VERSION = 8,
  SECTION_DUMPALL = 9,
  SECTION_DUMPOFF = 10,
  SECTION_DUMPON = 11,
  SECTION_DUMPVARS = 12,
};

constexpr std::array<std::string_view, 13> kKeywords = {
    "$comment", "$end",    "$timescale", "$date",    "$enddefinitions", "$upscope",  "$var",
    "$scope",   "$version", "$dumpall",  "$dumpoff", "$dumpon",         "$dumpvars",
};

int KeywordIndex(std::string_view token) {
  if (token.size() < 4 || token[0] != '$') return SECTION_NONE;
  for (size_t i = 0; i < kKeywords.size(); ++i) {
    if (kKeywords[i] == token) return static_cast<int>(i);
  }
  return SECTION_NONE;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The top bit of each byte of `word` below '!' (a blank or a control
// character), where the bytes before it are not; the bits above the first
// marked byte may be wrong.
constexpr uint64_t ControlMarks(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  return (word - kOnes * '!') & ~word & (kOnes * 0x80);
}

// The first blank in [p, end), or end. Bus values make long tokens, so eight
// bytes are looked at together: a byte below '!' (a blank or a control
// character) marks the word to look into.
const char* TokenEnd(const char* p, const char* end) {
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (ControlMarks(word) != 0) {
      for (const char* q = p; q != p + 8; ++q) {
        if (IsBlank(*q)) return q;
      }
    }
    p += 8;
  }
  while (p != end && !IsBlank(*p)) ++p;
  return p;
}

// The first byte in [p, end) that is a blank, a line feed or any other
// control character, or end. Sixteen bytes are looked at together where the
// processor can, else eight; the lowest marked byte is the first such byte.
#if defined(__SSE2__)
// The bytes of p[0, 16) at most ' ' (blanks, line feeds and other control
// characters), as the bits of a number: bit i for p[i].
unsigned BlankMarks(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // A byte is at most ' ' where the smaller of it and ' ' is the byte itself.
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(' ')), bytes)));
}
#endif

const char* PrintableEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    if (const unsigned marks = BlankMarks(p)) return p + std::countr_zero(marks);
    p += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, sizeof word);
      const uint64_t marks = ControlMarks(word);
      if (marks != 0) return p + std::countr_zero(marks) / 8;
      p += 8;
    }
  }
  while (p != end && static_cast<unsigned char>(*p) > ' ') ++p;
  return p;
}

// The next token of `line` from `pos` on, or an empty view at the end.
std::string_view NextToken(std::string_view line, size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

// Bus values are looked at by the million, each of its own length: whole
// words are taken from the front, and the last word ends with the text,
// overlapping the one before, so no byte is left to look at on its own.
bool IsAscii(std::string_view text) {
  const char* const p = text.data();
  const size_t n = text.size();
  uint64_t high = 0;  // the top bits of every byte looked at
  if (n >= 8) {
    uint64_t word;
    for (size_t at = 0; at + 8 < n; at += 8) {
      std::memcpy(&word, p + at, sizeof word);
      high |= word;
    }
    std::memcpy(&word, p + n - 8, sizeof word);
    high |= word;
  } else if (n >= 4) {
    uint32_t front, back;
    std::memcpy(&front, p, sizeof front);
    std::memcpy(&back, p + n - 4, sizeof back);
    high = front | back;
  } else {
    for (size_t at = 0; at < n; ++at) high |= static_cast<unsigned char>(p[at]);
  }
  return (high & 0x8080808080808080ULL) == 0;
}

// Names and values may come from a Japanese tool in code page 932.
std::string OutsideText(std::string_view bytes) {
  return IsAscii(bytes) ? std::string(bytes) : DecodeOutsideText(bytes);
}

// The value of a scalar change or of a one-bit vector change. VHDL's weak
// drives ('H' a pull-up, 'L' a pull-down) are levels a reader of the chart
// expects to see as such; showing a pulled-up line as unknown would hide
// exactly what a bus with open-drain lines is about.
constexpr std::array<uint8_t, 256> kBitValues = [] {
  std::array<uint8_t, 256> values{};
  values.fill(LV_X);
  for (unsigned char c : {'0', 'L', 'l'}) values[c] = LV_L;
  for (unsigned char c : {'1', 'H', 'h'}) values[c] = LV_H;
  for (unsigned char c : {'z', 'Z'}) values[c] = LV_Z;
  return values;
}();

// A look-up rather than a switch: the values of a dump follow no pattern a
// branch could guess.
int BitValue(char c) { return kBitValues[static_cast<unsigned char>(c)]; }

int VectorBitValue(std::string_view text) { return text.size() == 1 ? BitValue(text[0]) : LV_X; }

// The number after "#", as the C conversion reads it. Plain digit runs (all
// that simulators write) are read without it.
double TimestampNumber(std::string_view digits) {
  if (!digits.empty() && digits.size() <= 15) {
    int64_t value = 0;
    bool plain = true;
    for (char c : digits) {
      if (c < '0' || c > '9') {
        plain = false;
        break;
      }
      value = value * 10 + (c - '0');
    }
    if (plain) return static_cast<double>(value);
  }
  return AtoF(digits);
}

struct TransparentHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Identifier code -> the first row declared with it. Nearly every code is
// one or two characters long, so those are looked up in plain tables.
class IdentifierMap {
 public:
  IdentifierMap() { single_.fill(-1); }

  int Find(std::string_view code) const {
    if (code.size() == 1) return single_[static_cast<unsigned char>(code[0])];
    if (code.size() == 2) return pairs_.empty() ? -1 : pairs_[PairIndex(code)];
    if (code.empty()) return -1;
    auto it = longer_.find(code);
    return it == longer_.end() ? -1 : it->second;
  }

  // False when the code is already mapped.
  bool Insert(std::string_view code, int row) {
    if (Find(code) >= 0) return false;
    longest_ = std::max(longest_, code.size());
    if (code.size() == 1) {
      single_[static_cast<unsigned char>(code[0])] = row;
    } else if (code.size() == 2) {
      if (pairs_.empty()) pairs_.assign(size_t{1} << 16, -1);
      pairs_[PairIndex(code)] = row;
    } else {
      longer_.emplace(std::string(code), row);
    }
    return true;
  }

  // The row of the longest code that ends `token` and starts at its second
  // character or later, or -1. A code of a given length is the one suffix of
  // that length, so two candidates can never be equally long.
  int FindSuffix(std::string_view token) const {
    if (token.size() < 2) return -1;
    size_t first = token.size() > longest_ ? token.size() - longest_ : 1;
    first = std::max<size_t>(first, 1);
    for (size_t at = first; at < token.size(); ++at) {
      int row = Find(token.substr(at));
      if (row >= 0) return row;
    }
    return -1;
  }

 private:
  static size_t PairIndex(std::string_view code) {
    return static_cast<size_t>(static_cast<unsigned char>(code[0])) << 8 | static_cast<unsigned char>(code[1]);
  }

  std::array<int, 256> single_;
  std::vector<int> pairs_;
  std::unordered_map<std::string, int, TransparentHash, std::equal_to<>> longer_;
  size_t longest_ = 0;
};

// The number a value of binary digits (and nothing else) stands for, when
// it has at most 32 of them.
bool BinaryNumber(std::string_view digits, uint32_t& number) {
  if (digits.empty() || digits.size() > 32) return false;
  uint32_t value = 0;
  for (char c : digits) {
    const auto bit = static_cast<uint32_t>(c - '0');
    if (bit > 1) return false;
    value = value << 1 | bit;
  }
  number = value;
  return true;
}

// Digits put before a bus value to widen it: `count` times `digit`.
struct Padding {
  char digit = '0';
  size_t count = 0;
};

// Bus value texts. Every value of a narrow bus gets one shared block, made
// the first time the value is seen. Of the other buses, one that keeps
// returning to a few values (a state, an address) gets one shared block per
// distinct text too; a bus whose values rarely repeat (data) soon stops being
// looked up, since a table entry per value would cost more than it saves.
class BusTexts {
 public:
  // Buses up to this width (256 values) are narrow.
  static constexpr size_t kNarrowWidth = 8;

  explicit BusTexts(PageFeeder* feeder) : arena_(feeder) {}

  // The text of `padding` and `digits` for `row`.
  EdgeText Get(size_t row, std::string_view digits, Padding padding = {}) {
    const size_t length = padding.count + digits.size();
    if (length <= sizeof(uint64_t) && !digits.empty()) return Short(digits, padding);
    if (length > kMaxSharedTextLength || (row < rows_.size() && rows_[row].off)) return MakeText(digits, padding);
    return Shared(row, digits, padding);
  }

  // The text of `number` in `width` binary digits, `width` at most
  // kNarrowWidth.
  EdgeText Narrow(uint32_t number, size_t width) {
    std::vector<EdgeText>& texts = narrow_[width];
    if (texts.empty()) texts.resize(size_t{1} << width);
    EdgeText& text = texts[number];
    if (text.empty()) {
      made_ += static_cast<int64_t>(width);
      text = arena_.Make(width, [&](char* chars) {
        for (size_t i = 0; i < width; ++i) chars[i] = static_cast<char>('0' + (number >> (width - 1 - i) & 1));
      });
    }
    return text;
  }

  // The bytes of the texts made so far (shared texts count once).
  int64_t MadeBytes() const { return made_; }

 private:
  // A text looked up among those made before, while the row's values
  // repeat often enough.
  EdgeText Shared(size_t row, std::string_view digits, Padding padding) {
    if (row >= rows_.size()) rows_.resize(row + 1);
    Sharing& sharing = rows_[row];
    scratch_.assign(padding.count, padding.digit);
    scratch_.append(digits);
    const std::string_view bytes = scratch_;
    ++sharing.lookups;
    auto it = texts_.find(bytes);
    if (it != texts_.end()) {
      ++sharing.hits;
      return it->second;
    }
    if (sharing.lookups >= kTrialLookups && sharing.hits * 4 < sharing.lookups) sharing.off = true;
    // Values that are never seen again would grow the table without end;
    // starting afresh keeps it small and costs only some sharing.
    if (texts_.size() >= kMaxSharedTexts) texts_.clear();
    EdgeText text = MakeText(bytes, {});
    texts_.emplace(std::string(bytes), text);
    return text;
  }

  // A text of at most eight characters. There are few of them (a narrow
  // bus with x or z among its digits), so they are always shared; packed
  // into a number, a text is its own key in a table of open addressing.
  EdgeText Short(std::string_view digits, Padding padding) {
    char packed[sizeof(uint64_t)] = {};
    std::memset(packed, padding.digit, padding.count);
    std::memcpy(packed + padding.count, digits.data(), digits.size());
    uint64_t key;  // never 0: a text has at least one character, and none is 0
    std::memcpy(&key, packed, sizeof key);
    if (short_.empty()) short_.resize(kFirstShortSlots);
    size_t slot = ShortSlot(key);
    for (; short_[slot].key != 0; slot = (slot + 1) & (short_.size() - 1)) {
      if (short_[slot].key == key) return short_[slot].text;
    }
    // Kept at most half full, so a look-up stops soon: a full table grows,
    // up to kMostShortSlots, and then starts afresh.
    if (2 * (shortCount_ + 1) > short_.size()) {
      std::vector<ShortText> kept = std::move(short_);
      short_ = std::vector<ShortText>(kept.size() < kMostShortSlots ? 2 * kept.size() : kept.size());
      shortCount_ = 0;
      if (short_.size() > kept.size()) {
        for (ShortText& entry : kept) {
          if (entry.key == 0) continue;
          size_t to = ShortSlot(entry.key);
          while (short_[to].key != 0) to = (to + 1) & (short_.size() - 1);
          short_[to] = std::move(entry);
          ++shortCount_;
        }
      }
      return Short(digits, padding);
    }
    ++shortCount_;
    short_[slot] = {key, MakeText(digits, padding)};
    return short_[slot].text;
  }

  size_t ShortSlot(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - std::countr_zero(short_.size())));
  }

  EdgeText MakeText(std::string_view digits, Padding padding) {
    const size_t length = padding.count + digits.size();
    made_ += static_cast<int64_t>(length);
    if (!IsAscii(digits)) return MakeDecoded(digits, padding);
    return arena_.Make(length, [&](char* chars) {
      // A short padding of a text at least a word long is one word of pad
      // digits, the part past the padding written over by the value.
      if (padding.count <= sizeof(uint64_t) && length >= sizeof(uint64_t)) {
        const uint64_t pads = 0x0101010101010101ULL * static_cast<unsigned char>(padding.digit);
        std::memcpy(chars, &pads, sizeof pads);
      } else {
        std::memset(chars, padding.digit, padding.count);
      }
      std::memcpy(chars + padding.count, digits.data(), digits.size());
    });
  }
  EdgeText MakeDecoded(std::string_view digits, Padding padding) {
    return arena_.Make(DecodeOutsideText(std::string(padding.count, padding.digit).append(digits)));
  }

  static constexpr uint32_t kTrialLookups = 256;
  struct Sharing {
    uint32_t lookups = 0;
    uint32_t hits = 0;
    bool off = false;
  };
  std::vector<Sharing> rows_;
  std::unordered_map<std::string, EdgeText, TransparentHash, std::equal_to<>> texts_;
  static constexpr size_t kFirstShortSlots = size_t{1} << 10;
  static constexpr size_t kMostShortSlots = size_t{1} << 16;
  struct ShortText {
    uint64_t key = 0;  // 0: a free slot
    EdgeText text;
  };
  std::vector<ShortText> short_;
  size_t shortCount_ = 0;
  std::string scratch_;
  std::array<std::vector<EdgeText>, kNarrowWidth + 1> narrow_;  // by width, then number
  EdgeTextArena arena_;
  int64_t made_ = 0;
};

// The state of one reading, fed line by line.
class VcdReader {
 public:
  explicit VcdReader(ImportResult& result) : result_(result) {
    for (int32_t value = 0; value < LOGIC_VALUE_COUNT; ++value) looks_[static_cast<size_t>(value)] = ImportLookId(value);
  }
  // The feeder's thread stops before any block it may be working on is given
  // back.
  ~VcdReader() { feeder_.Stop(); }

  // One line without its line feed. False after an error (result_ holds it).
  bool ReadLine(std::string_view line);
  // The line at `p`, when it is one of the lines a dump consists of by the
  // million and ends at a line feed before `end`: a change or a timestamp of
  // one token ("1!", "#250") or a value and its code with one blank between
  // ("b1010 %"). Read straight from the block, it moves `p` behind its line
  // feed. Any other line is left where it is for ReadLine.
  enum class Quick { No, Read, Failed };
  Quick QuickLine(const char*& p, const char* end);
  // Called after each block of the file is read.
  void AfterBlock(int64_t bytesRead, int64_t fileSize);
  // The steps after the last line; false after an error.
  bool Finish(CPlsDoc& doc, int64_t bytesRead);

  int64_t LineNumber() const { return lineNumber_; }
  bool Fail(std::string_view message) { return FailAt(message, lineNumber_); }
  bool FailAt(std::string_view message, int64_t line) {
    result_.ok = false;
    result_.message = std::string(message);
    result_.line = line;
    return false;
  }

 private:
  bool HandleSectionToken(std::string_view token);
  void OpenSection(int section);
  bool CloseSection();
  bool SetTimescale();
  bool EnterScope();
  void LeaveScope();
  bool DeclareVariable();

  // A token of the initial-value section; a vector value takes the next
  // token of its line as its identifier code.
  template <class Next>
  bool InitialValue(std::string_view token, Next& next);
  bool OneTokenChange(std::string_view token);
  bool Timestamp(std::string_view number);
  bool ScalarChange(std::string_view token);
  bool VectorChange(std::string_view value, std::string_view code);
  // A change point at the current time, on its way to the row.
  // (ImportEdge, with the looks of the logic values at hand.)
  void Append(int row, int32_t value, EdgeText&& busText = {}) {
    SEdge edge;
    edge.time = now_;
    edge.SetLookId(looks_[static_cast<size_t>(value)]);
    edge.text = std::move(busText);
    spool_.Add(static_cast<size_t>(row), std::move(edge));
  }
  void Append(int row, EdgeText&& busText) { Append(row, LV_BUS, std::move(busText)); }
  // The text of a binary bus value, as wide as its variable was declared.
  EdgeText BinaryText(int row, std::string_view digits);
  // What widens `digits` to the declared width of `row`.
  Padding Widening(int row, std::string_view digits);

  bool CheckAliases(int64_t bytesRead);
  void PlaceRows(double chartEndTime);
  void SetViewScale(CPlsDoc& doc) const;

  ImportResult& result_;
  std::array<uint32_t, LOGIC_VALUE_COUNT> looks_{};  // by logic value
  PageFeeder feeder_;
  int64_t lineNumber_ = 0;

  int section_ = SECTION_NONE;
  // Section content: only what an action reads is kept.
  std::string timescaleText_;
  int scopeTokens_ = 0;
  std::string lastScopeToken_;
  int varTokens_ = 0;
  std::array<std::string, 5> var_;

  std::string scopePath_;  // every entered scope's name followed by "."
  std::vector<size_t> scopePathLengths_;

  double unit_ = 0.0;  // ps per time step; 0 until a time unit is read
  std::vector<CSignal> rows_;
  EdgeSpool spool_{&feeder_};
  // Where the rows go when the file is read (PlaceRows).
  std::optional<PackedBlocks> rowBlocks_;
  std::vector<uint8_t> rowIsBus_;
  std::vector<int> declaredWidth_;  // as the file declares it, above 64 too
  bool wideningStopped_ = false;
  int64_t bytesRead_ = 0;
  IdentifierMap identifiers_;
  std::vector<std::pair<int, int>> aliases_;  // (alias row, row it repeats)
  BusTexts texts_{&feeder_};

  double now_ = 0.0;
  double origin_ = 0.0;
  bool originSeen_ = false;
  bool wideBusWarned_ = false;

  int64_t ignoredLines_ = 0;
  int64_t firstIgnoredLine_ = 0;
};

bool VcdReader::ReadLine(std::string_view line) {
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (section_ == SECTION_NONE && !line.empty() && line[0] != '$' && !IsBlank(line[0])) {
    // The lines a dump consists of: a change or a timestamp, no keyword first.
    // One pass over the line; anything else goes the general way below.
    const char* p = line.data();
    const char* const end = p + line.size();
    p = TokenEnd(p, end);
    const std::string_view value(line.data(), static_cast<size_t>(p - line.data()));
    while (p != end && IsBlank(*p)) ++p;
    const char* const code = p;
    p = TokenEnd(p, end);
    const std::string_view codeToken(code, static_cast<size_t>(p - code));
    while (p != end && IsBlank(*p)) ++p;
    if (codeToken.empty()) return OneTokenChange(value);
    if (p == end) return VectorChange(value, codeToken);
  }

  // Outside a section a line is read by how many tokens it has, so the first
  // three are split off before any is handled; the rest follow as needed.
  std::array<std::string_view, 3> first;
  size_t count = 0;
  size_t pos = 0;
  while (count < first.size()) {
    std::string_view token = NextToken(line, pos);
    if (token.empty()) break;
    first[count++] = token;
  }
  size_t taken = 0;
  auto next = [&]() { return taken < count ? first[taken++] : NextToken(line, pos); };

  bool ignored = false;
  for (std::string_view token = next(); !token.empty(); token = next()) {
    if (section_ == SECTION_DUMPVARS && token != "$end") {
      if (!InitialValue(token, next)) return false;
      continue;
    }
    if (section_ != SECTION_NONE) {
      if (!HandleSectionToken(token)) return false;
      continue;
    }
    const int keyword = KeywordIndex(token);
    if (keyword == SECTION_END) return Fail(InternalErrorMessage(kReaderName, 2));
    if (keyword != SECTION_NONE) {
      OpenSection(keyword);
    } else if (count == 1) {
      if (!OneTokenChange(token)) return false;
    } else if (count == 2) {
      // The value and its identifier code; both are used up here.
      if (!VectorChange(token, next())) return false;
    } else {
      ignored = true;
    }
  }
  if (ignored) {
    if (ignoredLines_ == 0) firstIgnoredLine_ = lineNumber_;
    ++ignoredLines_;
  }
  return true;
}

VcdReader::Quick VcdReader::QuickLine(const char*& p, const char* end) {
  if (section_ != SECTION_NONE || *p == '$') return Quick::No;
  const char* const first = p;
  const char* stop = PrintableEnd(first, end);
  if (stop == first || stop == end) return Quick::No;
  const std::string_view token(first, static_cast<size_t>(stop - first));
  bool ok = false;
  if (*stop == '\n') {
    ++lineNumber_;
    ok = OneTokenChange(token);
  } else if (*stop == ' ') {
    const char* const code = stop + 1;
    stop = PrintableEnd(code, end);
    if (stop == code || stop == end || *stop != '\n') return Quick::No;
    ++lineNumber_;
    ok = VectorChange(token, std::string_view(code, static_cast<size_t>(stop - code)));
  } else {
    return Quick::No;
  }
  p = stop + 1;
  return ok ? Quick::Read : Quick::Failed;
}

bool VcdReader::HandleSectionToken(std::string_view token) {
  if (token == "$end") return CloseSection();
  switch (section_) {
    case SECTION_TIMESCALE:
      if (timescaleText_.size() < kMaxTimescaleText) {
        timescaleText_.append(token.substr(0, kMaxTimescaleText - timescaleText_.size()));
      }
      break;
    case SECTION_SCOPE:
      ++scopeTokens_;
      lastScopeToken_.assign(token);
      break;
    case SECTION_VAR:
      if (varTokens_ < static_cast<int>(var_.size())) var_[static_cast<size_t>(varTokens_)].assign(token);
      ++varTokens_;
      break;
    default:
      break;  // the other sections' content is never used
  }
  return true;
}

void VcdReader::OpenSection(int section) {
  section_ = section;
  timescaleText_.clear();
  scopeTokens_ = 0;
  varTokens_ = 0;
}

bool VcdReader::CloseSection() {
  const int section = section_;
  section_ = SECTION_NONE;
  switch (section) {
    case SECTION_TIMESCALE: return SetTimescale();
    case SECTION_SCOPE: return EnterScope();
    case SECTION_UPSCOPE: LeaveScope(); return true;
    case SECTION_VAR: return DeclareVariable();
    case SECTION_COMMENT:
    case SECTION_DATE:
    case SECTION_ENDDEFINITIONS:
    case SECTION_VERSION:
    case SECTION_DUMPALL:
    case SECTION_DUMPOFF:
    case SECTION_DUMPON:
    case SECTION_DUMPVARS:  // its values were applied as they were read
      return true;
    default:
      // "$end" closes sections and never opens one.
      return Fail(InternalErrorMessage(kReaderName, 3));
  }
}

// "1 ns", "1ns" and a unit spread over lines all join to "1ns". A unit of
// zero (or one too large to hold) would put every change at one instant, so
// it is refused like text that is no time at all.
bool VcdReader::SetTimescale() {
  double unit = 0.0;
  if (!ParsePeriod(timescaleText_, unit) || !std::isfinite(unit) || unit == 0.0) {
    return Fail(msg::VcdTimescaleError);
  }
  unit_ = std::fabs(unit);
  return true;
}

bool VcdReader::EnterScope() {
  if (scopeTokens_ < 2) return Fail(msg::VcdScopeError);
  std::string name = OutsideText(lastScopeToken_);
  if (scopePath_.size() + name.size() + 1 > kMaxScopePath) return Fail(msg::VcdScopeError);
  scopePathLengths_.push_back(scopePath_.size());
  scopePath_ += name;
  scopePath_ += '.';
  return true;
}

void VcdReader::LeaveScope() {
  if (scopePathLengths_.empty()) return;
  scopePath_.resize(scopePathLengths_.back());
  scopePathLengths_.pop_back();
}

// Type, size, identifier code, reference and an optional range token.
bool VcdReader::DeclareVariable() {
  if (varTokens_ < 4) return Fail(msg::VcdVarError0);
  int size = AtoI(var_[1]);
  if (size <= 0) return Fail(msg::VcdVarError1);
  const int declared = size;
  if (size > kMaxBusWidth) {
    if (!wideBusWarned_) {
      result_.warnings.emplace_back(msg::VcdBusTooWide);
      wideBusWarned_ = true;
    }
    size = kMaxBusWidth;
  }
  std::string name = scopePath_ + OutsideText(var_[3]);
  if (varTokens_ >= 5) name += OutsideText(var_[4]);

  const bool bus = size > 1;
  SignalParams params = ImportSignalParams(bus ? KIND_BUS : KIND_SIGNAL, std::move(name), size);
  if (bus) params.radix = RADIX_BIN;
  // The change points come from the file: the one a new row starts with goes
  // at once, so it is made without a text.
  params.startValue = LV_X;
  CSignal row = MakeSignal(params);
  row.edges = EdgeList();
  const int index = static_cast<int>(rows_.size());
  rows_.push_back(std::move(row));
  rowIsBus_.push_back(bus ? 1 : 0);
  declaredWidth_.push_back(declared);
  if (!identifiers_.Insert(var_[2], index)) aliases_.emplace_back(index, identifiers_.Find(var_[2]));
  return true;
}

// The values listed between "$dumpvars" and "$end" are the values every
// variable has at the time the section stands at (simulators write it right
// after their first timestamp), so they are value changes like any other.
// Simulators write one value per line, but a value may share its line with
// the keywords or with other values: a vector value ("b", "B", "r" or "R"
// first) takes the next token as its identifier, anything else is read as a
// line of one token. Other keywords inside the section are skipped.
template <class Next>
bool VcdReader::InitialValue(std::string_view token, Next& next) {
  if (KeywordIndex(token) != SECTION_NONE) return true;
  switch (token[0]) {
    case 'b': case 'B': case 'r': case 'R': {
      const std::string_view code = next();
      if (code.empty() || code == "$end") return Fail(msg::VcdDataError1);
      return VectorChange(token, code);
    }
    default:
      return OneTokenChange(token);
  }
}

bool VcdReader::OneTokenChange(std::string_view token) {
  if (unit_ == 0.0) return Fail(msg::VcdDataError0);
  if (token[0] == '#') return Timestamp(token.substr(1));
  return ScalarChange(token);
}

// The first timestamp is the chart's time 0; the ruler still shows the
// file's own times (see SetViewScale).
bool VcdReader::Timestamp(std::string_view number) {
  const double t = TimestampNumber(number) * unit_;
  if (!std::isfinite(t)) return Fail(msg::VcdDataError0);
  if (!originSeen_) {
    origin_ = t;
    originSeen_ = true;
    now_ = 0.0;
    return true;
  }
  // Change points must stay in time order; a dump whose time runs backwards
  // cannot be placed.
  const double relative = t - origin_;
  if (relative < now_) return Fail(msg::VcdDataError0);
  now_ = relative;
  return true;
}

bool VcdReader::ScalarChange(std::string_view token) {
  const int row = identifiers_.FindSuffix(token);
  if (row < 0) return Fail(msg::VcdDataError0);
  const int value = BitValue(token[0]);
  if (!rowIsBus_[static_cast<size_t>(row)]) {
    Append(row, value);
  } else if (value == LV_H || value == LV_L) {
    Append(row, BinaryText(row, value == LV_H ? "1" : "0"));
  } else {
    Append(row, value);
  }
  return true;
}

// The value token's first character names its radix ("b", "B", "r", "R").
bool VcdReader::VectorChange(std::string_view value, std::string_view code) {
  if (unit_ == 0.0) return Fail(msg::VcdDataError1);
  const int row = identifiers_.Find(code);
  if (row < 0) return Fail(msg::VcdDataError1);
  const std::string_view text = value.substr(1);
  if (!rowIsBus_[static_cast<size_t>(row)]) {
    Append(row, VectorBitValue(text));
  } else if (text == "z" || text == "Z") {
    Append(row, LV_Z);
  } else if (text == "x" || text == "X") {
    Append(row, LV_X);
  } else if (value[0] == 'b' || value[0] == 'B') {
    Append(row, BinaryText(row, text));
  } else {
    Append(row, texts_.Get(static_cast<size_t>(row), text));  // a real number
  }
  return true;
}

// A dump leaves out the leading digits of a vector's value: "b1" on an 8-bit
// bus is 00000001, "bx0" is xxxxxxx0 and "bz" alone is all z. Left as they
// are, the missing digits would read as unknown bits everywhere the value
// goes (an exported stimulus would drive x on them), so they are put back:
// with 0 before a leading 0 or 1, with the leading x or z itself before an x
// or z. Values that start with any other letter (VHDL's weak levels, say)
// are kept as written, since the dump format gives no rule for them.
Padding VcdReader::Widening(int row, std::string_view digits) {
  if (digits.empty()) return {};
  // Whether a value is written in full follows no pattern a branch could
  // guess: the missing count is 0 then, and the padding is empty.
  const size_t width = static_cast<size_t>(declaredWidth_[static_cast<size_t>(row)]);
  const size_t missing = digits.size() < width ? width - digits.size() : 0;
  char pad = '0';
  switch (digits[0]) {
    case '0': case '1': break;
    case 'x': case 'X': case 'z': case 'Z': pad = digits[0]; break;
    default: return {};
  }
  if ((texts_.MadeBytes() + static_cast<int64_t>(width) > kTextAllowance + 2 * bytesRead_) & (missing > 0)) {
    if (!wideningStopped_) {
      result_.warnings.emplace_back(msg::VcdWideningStopped);
      wideningStopped_ = true;
    }
    return {};
  }
  return {pad, missing};
}

EdgeText VcdReader::BinaryText(int row, std::string_view digits) {
  const size_t width = static_cast<size_t>(declaredWidth_[static_cast<size_t>(row)]);
  uint32_t number = 0;
  if (width <= BusTexts::kNarrowWidth && digits.size() <= width && BinaryNumber(digits, number) &&
      texts_.MadeBytes() + static_cast<int64_t>(width) <= kTextAllowance + 2 * bytesRead_) {
    return texts_.Narrow(number, width);
  }
  return texts_.Get(static_cast<size_t>(row), digits, Widening(row, digits));
}


// The rows' change points are written once more when the file is read, into
// memory the process has not used before, whose pages would cost more to
// take than the copying. So once a large file is read in part, a stretch of
// the room its rows project to is taken, and as many of its pages as the
// spool holds change points for are made ready on the feeder's thread while
// the reading goes on.
void VcdReader::AfterBlock(int64_t bytesRead, int64_t fileSize) {
  bytesRead_ = bytesRead;
  if (!rowBlocks_) {
    if (fileSize < kPrepareFrom || bytesRead < fileSize / kPrepareAfterPart) return;
    // Generous: a stretch is only address space until its pages are used.
    const double projected = static_cast<double>(spool_.CountAtLeast()) * static_cast<double>(fileSize) /
                             static_cast<double>(bytesRead);
    rowBlocks_.emplace(static_cast<size_t>(2 * projected + 65536) * sizeof(SEdge), &feeder_);
  }
  rowBlocks_->Prepare(spool_.CountAtLeast() * sizeof(SEdge));
}

bool VcdReader::Finish(CPlsDoc& doc, int64_t bytesRead) {
  if (!CheckAliases(bytesRead)) return false;
  PlaceRows(doc.ChartEndTime());
  spool_.Clear();
  doc.signals.reserve(doc.signals.size() + rows_.size());
  for (CSignal& row : rows_) doc.signals.push_back(std::move(row));
  rows_.clear();
  SetViewScale(doc);
  doc.ExtendClocks(XToTime(doc, doc.viewWidth));
  result_.ok = true;
  if (ignoredLines_ > 0) {
    char text[512];
    std::snprintf(text, sizeof text, msg::VcdLinesIgnoredFormat.data(), static_cast<long long>(firstIgnoredLine_),
                  static_cast<long long>(ignoredLines_));
    result_.warnings.emplace_back(text);
  }
  return true;
}

// Alias rows get copies of their signal's change points.
bool VcdReader::CheckAliases(int64_t bytesRead) {
  int64_t total = 0;
  for (size_t row = 0; row < rows_.size(); ++row) total += static_cast<int64_t>(spool_.Count(row));
  for (const auto& [alias, original] : aliases_) {
    total += static_cast<int64_t>(spool_.Count(static_cast<size_t>(original)));
  }
  // The file as a whole is at fault, not one line of it.
  if (total > bytesRead + kSpareChangePoints) return FailAt(msg::VcdTooManyChangePoints, 0);
  return true;
}

// Every row gets the change points the file recorded for it, in a block of
// exactly their number, all blocks side by side. Finishing adds to them:
// before a row's first recorded change its value is unknown, a row without
// any change is unknown throughout, and every row shows its last value up to
// the chart's end, where a copy of its last change point (value, text and
// style) is added. Nothing recorded is removed. An alias row repeats the row
// of its signal.
void VcdReader::PlaceRows(double chartEndTime) {
  const size_t count = rows_.size();
  std::vector<int> aliasOf(count, -1);
  for (const auto& [alias, original] : aliases_) aliasOf[static_cast<size_t>(alias)] = original;

  double endTime = chartEndTime;
  for (size_t row = 0; row < count; ++row) {
    const SEdge* last = spool_.Back(row);
    if (aliasOf[row] < 0) endTime = std::max(endTime, last ? last->time : 0.0);
  }
  std::vector<size_t> sizes(count);
  size_t total = 0;
  for (size_t row = 0; row < count; ++row) {
    const size_t recorded = spool_.Count(aliasOf[row] < 0 ? row : static_cast<size_t>(aliasOf[row]));
    if (aliasOf[row] >= 0) {
      sizes[row] = sizes[static_cast<size_t>(aliasOf[row])];
    } else if (recorded == 0) {
      sizes[row] = endTime > 0.0 ? 2 : 1;
    } else {
      sizes[row] = recorded + (spool_.Front(row)->time > 0.0 ? 1 : 0) + (spool_.Back(row)->time < endTime ? 1 : 0);
    }
    total += sizes[row];
  }

  // The stretch taken while reading, unless the rows outgrew it.
  if (!rowBlocks_ || rowBlocks_->Room() < total * sizeof(SEdge)) rowBlocks_.emplace(total * sizeof(SEdge), &feeder_);
  rowBlocks_->Prepare(total * sizeof(SEdge));
  for (size_t row = 0; row < count; ++row) {
    EdgeList& edges = rows_[row].edges;
    rowBlocks_->Reserve(edges, sizes[row]);
    if (aliasOf[row] >= 0) {
      const EdgeList& original = rows_[static_cast<size_t>(aliasOf[row])].edges;
      edges.assign(original.begin(), original.end());
      continue;
    }
    const SEdge* first = spool_.Front(row);
    if (!first || first->time > 0.0) edges.push_back(ImportEdge(LV_X, 0.0));
    spool_.MoveTo(row, edges);
    if (edges.back().time < endTime) {
      SEdge last = edges.back();
      last.time = endTime;
      edges.push_back(std::move(last));
    }
  }
  rowBlocks_.reset();
}

// Eight pixels per time step; the ruler shows the file's own times; the main
// grid marks every time step. A file without a time unit (no data either)
// leaves the scale as it was.
void VcdReader::SetViewScale(CPlsDoc& doc) const {
  TimeAxis& axis = doc.timeAxis;
  axis.originTime = originSeen_ && origin_ != 0.0 ? -origin_ : 0.0;
  if (unit_ <= 0.0) return;
  if (axis.grids.empty()) axis.grids.emplace_back();
  axis.grids.front().step = unit_;
  SetImportZoom(doc, unit_ / 8.0);
}

// ---- Reading the file in blocks ----------------------------------------------------

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

enum class ReadEnd { Done, Stopped, ReadError, LineTooLong, Cancelled };

// Hands every line of the file, without its line feed, to the reader
// (which gives false to stop), reading in large blocks and reporting progress
// after each.
ReadEnd ReadLines(std::FILE* file, int64_t fileSize, ImportProgress* progress, int64_t& bytesRead, VcdReader& reader) {
  std::vector<char> buffer(kReadBlock);
  size_t held = 0;  // an unfinished line at the buffer's start
  for (;;) {
    const size_t got = std::fread(buffer.data() + held, 1, buffer.size() - held, file);
    if (got == 0) {
      if (std::ferror(file)) return ReadEnd::ReadError;
      break;
    }
    bytesRead += static_cast<int64_t>(got);
    const char* const base = buffer.data();
    const char* const end = base + held + got;
    const char* line = base;
    while (line != end) {
      const VcdReader::Quick quick = reader.QuickLine(line, end);
      if (quick == VcdReader::Quick::Read) continue;
      if (quick == VcdReader::Quick::Failed) return ReadEnd::Stopped;
      const void* found = std::memchr(line, '\n', static_cast<size_t>(end - line));
      if (!found) break;
      const char* const feed = static_cast<const char*>(found);
      if (!reader.ReadLine(std::string_view(line, static_cast<size_t>(feed - line)))) return ReadEnd::Stopped;
      line = feed + 1;
    }
    const size_t start = static_cast<size_t>(line - base);
    held = static_cast<size_t>(end - line);
    if (held > kMaxLineLength) return ReadEnd::LineTooLong;
    if (start > 0 && held > 0) std::memmove(buffer.data(), base + start, held);
    // Keep room for a block's worth of reading behind a long unfinished line.
    if (held * 2 > buffer.size()) buffer.resize(std::min(buffer.size() * 2, kMaxLineLength + kReadBlock));
    reader.AfterBlock(bytesRead, fileSize);
    if (progress) {
      const double fraction = fileSize > 0 ? std::min(1.0, static_cast<double>(bytesRead) / fileSize) : 0.0;
      if (!progress->Report(fraction)) return ReadEnd::Cancelled;
    }
  }
  if (held > 0 && !reader.ReadLine(std::string_view(buffer.data(), held))) return ReadEnd::Stopped;
  return ReadEnd::Done;
}

int64_t FileSize(std::FILE* file) {
  struct stat info {};
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return static_cast<int64_t>(info.st_size);
}

}  // namespace

namespace {

ImportResult Read(CPlsDoc& doc, const std::string& path, ImportProgress* progress) {
  if (path.empty()) return ImportResult::Failure(msg::ImportFileNotOpened);
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return ImportResult::Failure(msg::ImportFileNotOpened);

  ImportResult result;
  VcdReader reader(result);
  int64_t bytesRead = 0;
  const ReadEnd end = ReadLines(file.get(), FileSize(file.get()), progress, bytesRead, reader);
  file.reset();
  switch (end) {
    case ReadEnd::Done: break;
    case ReadEnd::Stopped: return result;
    case ReadEnd::Cancelled: return ImportResult::Cancelled();
    case ReadEnd::ReadError:
      // A directory, or a file that fails while it is read: to the user it
      // could not be opened.
      reader.FailAt(msg::ImportFileNotOpened, 0);
      return result;
    case ReadEnd::LineTooLong:
      reader.FailAt(msg::VcdLineTooLong, reader.LineNumber() + 1);
      return result;
  }
  reader.Finish(doc, bytesRead);
  return result;
}

}  // namespace

ImportResult LoadByVCD(CPlsDoc& doc, const std::string& path, ImportProgress* progress) {
  ImportResult result = Read(doc, path, progress);
  // The reader and its batches are gone: what they leave in the heap goes
  // back to the system rather than staying with the chart.
  TrimHeap();
  return result;
}

}  // namespace pulsor
