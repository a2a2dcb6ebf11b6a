/*
 * Turns a CPlsDoc into the bytes of a format-4 chart file and back. ByteWriter puts integers out
 * low byte first, doubles as their raw bits, and texts with a variable-length prefix in code page
 * 932 or UTF-16. ByteReader mirrors it and throws DamagedFile on any read past the end or any
 * count the remaining bytes cannot hold; ReadDocument catches it. The file holds an 8-byte magic,
 * the layout, the time axis, the print settings, the rows, the marks, the annotation records, the
 * cursors and the item views, and the reader must take them in exactly the writer's order.
 * Annotation records carry both real shapes and records of type 128, whose subtype selects
 * cursor-list data or further document fields.
 */
#include "document/document_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "document/atomic_file.h"
#include "document/document_messages.h"
#include "document/encoding.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

// ---------------------------------------------------------------------------
// Primitive values

class ByteWriter {
 public:
  // The cast keeps the two's-complement bits, so -1 goes out as four 0xFF bytes.
  void I32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
  void I16(int16_t v) { Put(static_cast<uint16_t>(v), 2); }
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  // The bit pattern is copied, not converted, so NaN, infinities and negative zero come back
  // unchanged.
  void F64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Put(bits, 8);
  }
  void Raw8(int32_t first, int32_t second) {
    I32(first);
    I32(second);
  }

  // Texts go out in code page 932. One that code page 932 cannot hold goes
  // out in the UTF-16 form, which every reader of the format accepts, so no
  // character is lost.
  void Str(std::string_view utf8) {
    Cp932Text text = EncodeCp932(utf8);
    if (text.lossless) {
      Length(text.bytes.size());
      out_.append(text.bytes);
      return;
    }
    std::u16string wide = Utf8ToUtf16(utf8);
    // The wide form is 0xFF, then the 0xFFFE mark, then the length in UTF-16 units (not bytes),
    // then each unit in two bytes. A character outside the basic plane counts as two units.
    U8(0xFF);
    Put(0xFFFE, 2);
    Length(wide.size());
    for (char16_t c : wide) Put(c, 2);
  }

  // A change point: value, time, text, then the five style fields. Most
  // have no text and go out as one piece.
  void Edge(const SEdge& e) {
    // A change point with text is written field by field because the text's length varies; the
    // byte layout is the same as in the fixed branch below.
    if (!e.text.empty()) {
      I32(e.value());
      F64(e.time);
      Str(e.text.view());
      EdgeStyleFields(e);
      return;
    }
    // The 33 bytes are the 4-byte value, the 8-byte time, one zero length byte and five 4-byte
    // style fields, matching kMinEdgeBytes on the reading side. The record is built locally so
    // that each change point takes one append.
    char record[33];
    PutInto(record, static_cast<uint32_t>(e.value()), 4);
    uint64_t bits = 0;
    std::memcpy(&bits, &e.time, sizeof bits);
    PutInto(record + 4, bits, 8);
    record[12] = 0;  // the empty text's length
    PutStyleInto(record + 13, e);
    out_.append(record, sizeof record);
  }

  LargeBytes Take() { return std::move(out_); }
  void Reserve(size_t bytes) { out_.reserve(bytes); }

 private:
  // Writes the lowest byte first; `bytes` must be at most 8.
  static void PutInto(char* to, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) to[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  static void PutStyleInto(char* to, const SEdge& e) {
    const int32_t fields[] = {e.color(), e.lineWidth(), e.lineStyle(), e.arrow(), e.edgeAngle()};
    for (int32_t field : fields) {
      PutInto(to, static_cast<uint32_t>(field), 4);
      to += 4;
    }
  }
  void EdgeStyleFields(const SEdge& e) {
    char fields[20];
    PutStyleInto(fields, e);
    out_.append(fields, sizeof fields);
  }
  void Put(uint64_t v, int bytes) {
    char little[8];
    PutInto(little, v, bytes);
    out_.append(little, static_cast<size_t>(bytes));
  }
  // Lengths 0 to 254 take one byte. Up to 0xFFFD they take 0xFF and two bytes, because 0xFFFE is
  // the UTF-16 mark and 0xFFFF escapes to four bytes. In the four-byte form, 0xFFFFFFFF escapes
  // again to eight bytes. Example: 300 goes out as FF 2C 01.
  void Length(uint64_t n) {
    if (n <= 254) {
      U8(static_cast<uint8_t>(n));
    } else if (n <= 0xFFFD) {
      U8(0xFF);
      Put(n, 2);
    } else {
      U8(0xFF);
      Put(0xFFFF, 2);
      if (n < 0xFFFFFFFF) {
        Put(n, 4);
      } else {
        Put(0xFFFFFFFF, 4);
        Put(n, 8);
      }
    }
  }

  // Take moves the buffer out, so the writer is empty afterwards.
  LargeBytes out_;
};

// Thrown only by ByteReader, and caught in ReadDocument, where it becomes ReadStatus::Damaged.
struct DamagedFile : std::runtime_error {
  DamagedFile() : std::runtime_error("damaged chart file") {}
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  size_t remaining() const { return bytes_.size() - pos_; }

  int32_t I32() { return static_cast<int32_t>(Get(4)); }
  int16_t I16() { return static_cast<int16_t>(Get(2)); }
  uint8_t U8() { return static_cast<uint8_t>(Get(1)); }
  double F64() {
    uint64_t bits = Get(8);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // The returned view points into the input, so it is only valid while the caller's bytes live.
  std::string_view Bytes(size_t n) {
    Need(n);
    std::string_view part = bytes_.substr(pos_, n);
    pos_ += n;
    return part;
  }

  // A count of records that each take at least `minBytes`; a count the rest
  // of the file cannot hold is damage, not an allocation.
  size_t Count(size_t minBytes) {
    // The product is taken in 64 bits so that a large count cannot overflow it. Example: with
    // minBytes 16 and 100 bytes left, a count of 7 needs 112 bytes and throws.
    int32_t n = I32();
    if (n < 0 || static_cast<uint64_t>(n) * minBytes > remaining()) throw DamagedFile();
    return static_cast<size_t>(n);
  }

  std::string Str() {
    bool wide = false;
    uint64_t n = Length(wide);
    if (wide) {
      // Each unit takes two bytes, so the count is checked against half of what is left before
      // anything is reserved.
      if (n > remaining() / 2) throw DamagedFile();
      std::u16string text;
      text.reserve(static_cast<size_t>(n));
      for (uint64_t i = 0; i < n; ++i) text.push_back(static_cast<char16_t>(Get(2)));
      return Utf16ToUtf8(text);
    }
    if (n > remaining()) throw DamagedFile();
    return DecodeCp932(Bytes(static_cast<size_t>(n)));
  }

 private:
  void Need(size_t n) const {
    if (n > remaining()) throw DamagedFile();
  }
  // Each byte goes through unsigned char so that values above 0x7F are not sign-extended into the
  // higher bytes.
  uint64_t Get(int bytes) {
    Need(static_cast<size_t>(bytes));
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += static_cast<size_t>(bytes);
    return v;
  }
  // Mirrors ByteWriter::Length. After the 0xFFFE mark the real length follows in the same
  // encoding, which is read by the recursive call; `wide` tells the caller which text form
  // follows.
  uint64_t Length(bool& wide) {
    uint8_t b = U8();
    if (b < 0xFF) return b;
    uint16_t w = static_cast<uint16_t>(Get(2));
    if (w == 0xFFFE) {
      if (wide) throw DamagedFile();  // the UTF-16 mark only once
      wide = true;
      return Length(wide);
    }
    if (w < 0xFFFF) return w;
    uint32_t d = static_cast<uint32_t>(Get(4));
    if (d < 0xFFFFFFFF) return d;
    return Get(8);
  }

  std::string_view bytes_;
  size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// Joined lists

std::string Join(const std::vector<std::string>& parts, std::string_view separator = kListSeparator) {
  // An empty list joins to an empty string.
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator = kListSeparator) {
  // The result always holds at least one part, and an empty text gives one empty part. So
  // Split(Join(x)) gives x back, except when x is empty or a part contains the separator.
  std::vector<std::string> parts;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(separator, pos);
    if (hit == std::string_view::npos) break;
    parts.emplace_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  parts.emplace_back(text.substr(pos));
  return parts;
}

std::string Num(long long v) { return std::to_string(v); }

// The annotation-record shape shared by text boxes and extension records.
struct AnnotationRecord {
  // The type defaults to the extension type, so records built from scratch are extension records.
  // FromComment overwrites it with the shape's type.
  int32_t type = kExtensionRecordType;
  double a = 0, b = 0;
  int32_t c = 0, d = 0;
  std::string e;
  int32_t field7 = 0;
  int32_t subtype = 0;  // lineWidth of a text box
  int32_t f = 0;
  std::string g;
  int32_t h = 0, i = 0, j = 0, k = 0;
};

void WriteRecord(ByteWriter& w, const AnnotationRecord& r) {
  // Field for field the same order as ReadRecord. With both texts empty, a record takes the 58
  // bytes that kMinRecordBytes counts.
  w.I32(r.type);
  w.F64(r.a);
  w.F64(r.b);
  w.I32(r.c);
  w.I32(r.d);
  w.Str(r.e);
  w.I32(r.field7);
  w.I32(r.subtype);
  w.I32(r.f);
  w.Str(r.g);
  w.I32(r.h);
  w.I32(r.i);
  w.I32(r.j);
  w.I32(r.k);
}

AnnotationRecord ReadRecord(ByteReader& r) {
  AnnotationRecord rec;
  rec.type = r.I32();
  rec.a = r.F64();
  rec.b = r.F64();
  rec.c = r.I32();
  rec.d = r.I32();
  rec.e = r.Str();
  rec.field7 = r.I32();
  rec.subtype = r.I32();
  rec.f = r.I32();
  rec.g = r.Str();
  rec.h = r.I32();
  rec.i = r.I32();
  rec.j = r.I32();
  rec.k = r.I32();
  return rec;
}

AnnotationRecord FromComment(const SComment& c) {
  // The selection flag is view state and is not written.
  AnnotationRecord r;
  r.type = c.type;
  r.a = c.time1;
  r.b = c.time2;
  r.c = c.y1;
  r.d = c.y2;
  r.e = c.text;
  r.field7 = c.color;
  r.subtype = c.lineWidth;
  r.f = c.lineStyle;
  r.g = c.fontFace;
  r.h = c.fontHeight;
  r.i = c.fontWeight;
  r.j = c.italic;
  r.k = c.opaque;
  return r;
}

SComment ToComment(const AnnotationRecord& r) {
  // The selection flag stays 0, so every loaded shape starts unselected.
  SComment c;
  c.type = r.type;
  c.time1 = r.a;
  c.time2 = r.b;
  c.y1 = r.c;
  c.y2 = r.d;
  c.text = r.e;
  c.color = r.field7;
  c.lineWidth = r.subtype;
  c.lineStyle = r.f;
  c.fontFace = r.g;
  c.fontHeight = r.h;
  c.fontWeight = r.i;
  c.italic = r.j;
  c.opaque = r.k;
  return c;
}

// ---------------------------------------------------------------------------
// Cursor list records (subtypes 0, 1 and 2)

AnnotationRecord CursorListSettingsRecord(const CursorList& list) {
  // Each font takes four parts (face, height, weight, italic), in the order item font, item value
  // font, item background, print font, print value font, print background; then the column titles
  // and the column widths follow. The reader depends on this exact order. The column order goes in
  // g and the alert in k.
  std::vector<std::string> e;
  auto font = [&e](const ListFont& f) {
    e.push_back(f.face);
    e.push_back(Num(f.height));
    e.push_back(Num(f.weight));
    e.push_back(Num(f.italic));
  };
  font(list.itemFont);
  font(list.itemValueFont);
  e.push_back(Num(list.itemBackground));
  font(list.printFont);
  font(list.printValueFont);
  e.push_back(Num(list.printBackground));
  for (const std::string& title : list.columnTitles) e.push_back(title);
  for (int32_t width : list.columnWidths) e.push_back(Num(width));
  std::vector<std::string> g;
  for (int32_t column : list.columnOrder) g.push_back(Num(column));

  AnnotationRecord r;
  r.subtype = 0;
  r.e = Join(e);
  r.g = Join(g);
  r.k = list.alert;
  return r;
}

void ReadCursorListSettings(const AnnotationRecord& r, CursorList& list) {
  // Parts are consumed in the writer's order. When the parts run out, the remaining fields keep
  // their current values, which are the defaults after ResetDocument.
  std::vector<std::string> e = Split(r.e);
  size_t at = 0;
  auto text = [&](std::string& out) {
    if (at < e.size()) out = e[at++];
  };
  auto number = [&](int32_t& out) {
    if (at < e.size()) out = AtoI(e[at++]);
  };
  auto font = [&](ListFont& f) {
    text(f.face);
    number(f.height);
    number(f.weight);
    number(f.italic);
  };
  font(list.itemFont);
  font(list.itemValueFont);
  number(list.itemBackground);
  font(list.printFont);
  font(list.printValueFont);
  number(list.printBackground);
  for (std::string& title : list.columnTitles) text(title);
  // Every part after the titles is taken as a width, so the number of widths follows the file.
  // With the 11 default titles, widths start at part 29 (18 font and background parts plus 11
  // titles).
  if (at < e.size()) {
    list.columnWidths.clear();
    while (at < e.size()) list.columnWidths.push_back(AtoI(e[at++]));
  }
  // An empty g keeps the current column order rather than clearing it.
  if (!r.g.empty()) {
    list.columnOrder.clear();
    for (const std::string& part : Split(r.g)) list.columnOrder.push_back(AtoI(part));
  }
  list.alert = r.k;
}

AnnotationRecord CursorRowRecord(const SCursorRow& row, int subtype) {
  AnnotationRecord r;
  r.subtype = subtype;
  r.a = row.minLimit;
  r.b = row.maxLimit;
  r.c = row.flags;
  r.e = row.name;
  r.field7 = row.extraInt;
  r.f = row.cursor;
  // Seven texts in a fixed order: the MIN text, the MAX text, the extra text, then the four
  // remarks.
  std::vector<std::string> g{row.minText, row.maxText, row.extraText};
  g.insert(g.end(), row.remarks.begin(), row.remarks.end());
  r.g = Join(g);
  r.h = row.unit;
  r.k = row.position;
  return r;
}

SCursorRow ReadCursorRow(const AnnotationRecord& r) {
  SCursorRow row;
  row.minLimit = r.a;
  row.maxLimit = r.b;
  row.flags = r.c;
  row.name = r.e;
  row.extraInt = r.field7;
  row.cursor = r.f;
  std::vector<std::string> g = Split(r.g);
  std::string* texts[] = {&row.minText, &row.maxText, &row.extraText, &row.remarks[0],
                          &row.remarks[1], &row.remarks[2], &row.remarks[3]};
  // With fewer parts the remaining texts stay empty; parts beyond the seventh are ignored.
  for (size_t i = 0; i < g.size() && i < std::size(texts); ++i) *texts[i] = g[i];
  row.unit = r.h;
  row.position = r.k;
  return row;
}

// ---------------------------------------------------------------------------
// Writing

void WritePrintSettings(ByteWriter& w, const PrintSettings& p) {
  w.I32(p.devEnable);
  w.Str(p.devName);
  for (int16_t v : {p.devOrientation, p.devPaperSize, p.devPaperLength, p.devPaperWidth, p.devScale, p.devCopies,
                    p.devQuality, p.devColor, p.devDuplex}) {
    w.I16(v);
  }
  w.Str(p.title);
  // Bit 0 holds the page-number flag and bit 1 the file-name flag. Example: 1 and 0 pack to 1, and
  // 1 and 1 pack to 3.
  w.I32((p.printPageNumber & 1) + 2 * (p.printFileName & 1));
  w.I32(p.printDate);
  w.F64(p.marginTop);
  w.F64(p.marginBottom);
  w.F64(p.marginLeft);
  w.F64(p.marginRight);
  w.I32(p.areaTimeSet);
  w.I32(p.areaRowsSet);
  w.F64(p.areaStart);
  w.F64(p.areaEnd);
  w.I32(p.areaFirstRow);
  w.I32(p.areaLastRow);
  w.I32(p.pageFrameStyle);
  w.I32(p.pageFrameWidth);
  w.I32(p.textColor);
  w.Str(p.fontFace);
  w.I32(p.fontHeight);
  w.I32(p.fontWeight);
  w.I32(p.italic);
  w.I32(p.monochrome);
}

void WriteSignal(ByteWriter& w, const CSignal& s) {
  // Pattern rows are stored as plain signals. The rows that are patterns are listed in extension
  // record 130, which turns them back into patterns on reading.
  w.I32(s.kind == KIND_PATTERN ? KIND_SIGNAL : s.kind);
  w.Str(s.name);
  w.Str(s.ioLabel);
  w.I32(s.negativeLogic);
  w.I32(static_cast<int32_t>(s.edges.size()));
  for (const SEdge& e : s.edges) w.Edge(e);
  w.I32(static_cast<int32_t>(s.masks.size()));
  for (const SMask& m : s.masks) {
    w.F64(m.start);
    w.F64(m.end);
  }
  w.Str(s.expression);
  w.F64(s.expressionDelay);
  w.F64(s.period);
  w.F64(s.duty);
  w.F64(s.phase);
  w.I32(s.lengthMode);
  w.F64(s.endTime);
  w.I32(s.startLogic);
  w.I32(s.basePosition);
  w.I32(s.edgeAngle);
  w.I32(s.truncated);
  w.I32(s.busWidth);
  w.I32(s.radix);
  w.Str(s.prefix);
  w.Str(s.suffix);
  w.I32(s.rowHeight);
  w.Str(s.fontFace);
  w.I32(s.fontHeight);
  w.I32(s.fontWeight);
  w.I32(s.italic);
  w.I32(s.color);
  w.I32(s.arrow);
  // Bit 0 holds fitHeight and bit 1 holds smoothSlow; ReadSignal unpacks them the same way.
  w.I32((s.fitHeight & 1) + 2 * (s.smoothSlow & 1));
  w.I32(s.lineWidth);
  w.I32(s.lineStyle);
}

// Extension records 128 to 137, in order.
std::vector<AnnotationRecord> DocumentExtensionRecords(const CPlsDoc& doc) {
  // Each record keeps the extension type and gets its own subtype. perRow gives one part per row,
  // in row order; the reader pairs parts with rows by index.
  std::vector<AnnotationRecord> records;
  auto add = [&records](int subtype) -> AnnotationRecord& {
    records.emplace_back();
    records.back().subtype = subtype;
    return records.back();
  };
  auto perRow = [&doc](auto field) {
    std::vector<std::string> parts;
    for (const CSignal& s : doc.signals) parts.push_back(field(s));
    return Join(parts);
  };

  AnnotationRecord& styles = add(128);
  std::vector<std::string> triples;
  // Three parts for each style entry. The reader applies the table only when it gets at least 39
  // parts, which is 13 entries.
  for (const LineStyleEntry& entry : doc.ValueLineStyles) {
    triples.push_back(Num(entry.color));
    triples.push_back(Num(entry.lineWidth));
    triples.push_back(Num(entry.lineStyle));
  }
  styles.g = Join(triples);
  styles.k = doc.applyValueLineStyles;

  AnnotationRecord& scale = add(129);
  scale.a = doc.timeAxis.scaleUnitWidth;
  scale.c = doc.timeAxis.scaleUnitMode;
  scale.g = doc.timeAxis.scaleUnitText;
  scale.i = doc.keepTriggerCursorSpan;
  scale.j = doc.keepWidthCursorSpan;
  // The reader of subtype 129 does not use k; subtype 128 carries the same value.
  scale.k = doc.applyValueLineStyles;

  // Row indices joined with commas, not the list separator. Example: patterns in rows 2 and 5 give
  // "2,5".
  std::vector<std::string> patternRows;
  for (size_t i = 0; i < doc.signals.size(); ++i) {
    if (doc.signals[i].kind == KIND_PATTERN) patternRows.push_back(Num(static_cast<long long>(i)));
  }
  add(130).g = Join(patternRows, ",");
  add(131).g = perRow([](const CSignal& s) { return s.periodText; });
  add(132).g = perRow([](const CSignal& s) { return Num(s.quickUpdate); });
  add(133).g = perRow([](const CSignal& s) { return Num(s.isTruthTable); });
  add(134).g = perRow([](const CSignal& s) { return Num(s.zeroPad); });
  add(135).g = perRow([](const CSignal& s) { return Num(s.underscore); });

  AnnotationRecord& hidden = add(136);
  hidden.c = doc.hiddenMarkColor;
  hidden.d = doc.hiddenMarkStyle;

  // The cursor record has no field for detached, so the flags travel here in cursor order.
  std::vector<std::string> detached;
  for (const SCursor& c : doc.cursors) detached.push_back(Num(c.detached));
  add(137).g = Join(detached);
  return records;
}

void WriteCursor(ByteWriter& w, const SCursor& c) {
  w.I32(c.type);
  w.F64(c.time1);
  w.F64(c.time2);
  w.I32(c.row1);
  w.I32(c.row2);
  w.I32(c.labelY);
  w.Str(c.label);
  w.I32(c.textMode);
  w.I32(c.leftEndShape);
  w.I32(c.rightEndShape);
  // Bit 0 holds showThreshold, bits 1-2 the left end height and bits 3-4 the right one. Example:
  // 1, 2 and 3 give 1 + 4 + 24 = 29.
  w.I32((c.showThreshold & 1) + 2 * (c.leftEndHeight & 3) + 8 * (c.rightEndHeight & 3));
  w.Str(c.leftThreshold);
  w.Str(c.rightThreshold);
  w.I32(c.color);
  w.I32(c.lineWidth);
  w.I32(c.lineStyle);
  w.Str(c.fontFace);
  w.I32(c.fontHeight);
  w.I32(c.fontWeight);
  w.I32(c.italic);
  w.I32(c.moveLeftEnd);
  w.I32(c.textOutLeft);
}

// ---------------------------------------------------------------------------
// Reading

constexpr char kMagic[8] = {'P', 'u', 'l', 's', 'o', 'r', '*', '\0'};

void ReadPrintSettings(ByteReader& r, PrintSettings& p) {
  p.devEnable = r.I32();
  p.devName = r.Str();
  for (int16_t* v : {&p.devOrientation, &p.devPaperSize, &p.devPaperLength, &p.devPaperWidth, &p.devScale,
                     &p.devCopies, &p.devQuality, &p.devColor, &p.devDuplex}) {
    *v = r.I16();
  }
  p.title = r.Str();
  // Bit 0 is the page-number flag and bit 1 the file-name flag, as WritePrintSettings packs them.
  int32_t flags = r.I32();
  p.printPageNumber = flags & 1;
  p.printFileName = (flags >> 1) & 1;
  p.printDate = r.I32();
  p.marginTop = r.F64();
  p.marginBottom = r.F64();
  p.marginLeft = r.F64();
  p.marginRight = r.F64();
  p.areaTimeSet = r.I32();
  p.areaRowsSet = r.I32();
  p.areaStart = r.F64();
  p.areaEnd = r.F64();
  p.areaFirstRow = r.I32();
  p.areaLastRow = r.I32();
  p.pageFrameStyle = r.I32();
  p.pageFrameWidth = r.I32();
  p.textColor = r.I32();
  p.fontFace = r.Str();
  p.fontHeight = r.I32();
  p.fontWeight = r.I32();
  p.italic = r.I32();
  p.monochrome = r.I32();
}

// The smallest number of bytes a change point takes (an empty text).
constexpr size_t kMinEdgeBytes = 4 + 8 + 1 + 5 * 4;

CSignal ReadSignal(ByteReader& r) {
  CSignal s;
  s.kind = r.I32();
  s.name = r.Str();
  s.ioLabel = r.Str();
  s.negativeLogic = r.I32();
  // Counts that the remaining bytes cannot hold throw before the reserve, so a damaged count
  // causes no huge allocation.
  size_t edgeCount = r.Count(kMinEdgeBytes);
  s.edges.reserve(edgeCount);
  for (size_t i = 0; i < edgeCount; ++i) {
    SEdge e;
    EdgeLook look;
    look.value = r.I32();
    e.time = r.F64();
    e.text = r.Str();
    look.style.color = r.I32();
    look.style.lineWidth = r.I32();
    look.style.lineStyle = r.I32();
    look.style.arrow = r.I32();
    look.style.edgeAngle = r.I32();
    e.SetLook(look);
    s.edges.push_back(std::move(e));
  }
  // Each mask takes two doubles, 16 bytes.
  size_t maskCount = r.Count(16);
  s.masks.reserve(maskCount);
  for (size_t i = 0; i < maskCount; ++i) {
    SMask m;
    m.start = r.F64();
    m.end = r.F64();
    s.masks.push_back(m);
  }
  s.expression = r.Str();
  s.expressionDelay = r.F64();
  s.period = r.F64();
  s.duty = r.F64();
  s.phase = r.F64();
  s.lengthMode = r.I32();
  s.endTime = r.F64();
  s.startLogic = r.I32();
  s.basePosition = r.I32();
  s.edgeAngle = r.I32();
  s.truncated = r.I32();
  s.busWidth = r.I32();
  s.radix = r.I32();
  s.prefix = r.Str();
  s.suffix = r.Str();
  s.rowHeight = r.I32();
  s.fontFace = r.Str();
  s.fontHeight = r.I32();
  s.fontWeight = r.I32();
  s.italic = r.I32();
  s.color = r.I32();
  s.arrow = r.I32();
  int32_t flags = r.I32();
  s.fitHeight = flags & 1;
  s.smoothSlow = (flags >> 1) & 1;
  s.lineWidth = r.I32();
  s.lineStyle = r.I32();
  return s;
}

// Applies one extension record of the document (subtypes 128 to 137).
void ApplyExtension(CPlsDoc& doc, const AnnotationRecord& r, std::vector<int32_t>& detached) {
  // Parts and rows are paired by index up to the shorter list. Extra parts are ignored, and rows
  // without a part keep their values.
  auto perRow = [&doc, &r](auto apply) {
    std::vector<std::string> parts = Split(r.g);
    size_t n = std::min(parts.size(), doc.signals.size());
    for (size_t i = 0; i < n; ++i) apply(doc.signals.Mutable(i), parts[i]);
  };
  switch (r.subtype) {
    case 128: {
      doc.applyValueLineStyles = static_cast<uint8_t>(r.k);
      std::vector<std::string> parts = Split(r.g);
      // Fewer than 39 parts leaves the whole table at its defaults rather than filling it in part.
      if (parts.size() >= 39) {
        for (size_t v = 0; v < 13; ++v) {
          doc.ValueLineStyles[v] = {AtoI(parts[3 * v]), AtoI(parts[3 * v + 1]), AtoI(parts[3 * v + 2])};
        }
      }
      break;
    }
    case 129:
      // Widths with a magnitude below 1e-6 are taken as exactly 0.
      doc.timeAxis.scaleUnitWidth = std::fabs(r.a) < 1e-6 ? 0.0 : r.a;
      doc.timeAxis.scaleUnitText = r.g;
      doc.timeAxis.scaleUnitMode = r.c;
      doc.keepTriggerCursorSpan = static_cast<uint8_t>(r.i);
      doc.keepWidthCursorSpan = static_cast<uint8_t>(r.j);
      break;
    case 130:
      // Empty parts, and indices that do not name an existing row, are skipped. This needs the
      // rows, which are read before the records.
      for (const std::string& part : Split(r.g, ",")) {
        if (part.empty()) continue;
        long long index = ParseUnsigned(TrimBlanks(part));
        if (index >= 0 && static_cast<size_t>(index) < doc.signals.size()) {
          doc.signals.Mutable(static_cast<size_t>(index)).kind = KIND_PATTERN;
        }
      }
      break;
    case 131:
      perRow([](CSignal& s, const std::string& part) { s.periodText = part; });
      break;
    case 132:
      perRow([](CSignal& s, const std::string& part) { s.quickUpdate = AtoI(part); });
      // A row with no expression never keeps a nonzero quickUpdate, whatever the file says.
      for (size_t i = 0; i < doc.signals.size(); ++i) {
        if (doc.signals[i].expression.empty() && doc.signals[i].quickUpdate != 0) doc.signals.Mutable(i).quickUpdate = 0;
      }
      break;
    case 133:
      perRow([](CSignal& s, const std::string& part) { s.isTruthTable = AtoI(part); });
      break;
    case 134:
      perRow([](CSignal& s, const std::string& part) { s.zeroPad = AtoI(part); });
      break;
    case 135:
      perRow([](CSignal& s, const std::string& part) { s.underscore = AtoI(part); });
      break;
    case 136:
      doc.hiddenMarkColor = r.c;
      doc.hiddenMarkStyle = r.d;
      break;
    case 137:
      // The flags are only collected here, because the cursors come after the records in the file;
      // ReadFormat4 applies them once the cursors are read.
      detached.clear();
      for (const std::string& part : Split(r.g)) detached.push_back(AtoI(part));
      break;
    default:
      break;
  }
}

SCursor ReadCursor(ByteReader& r) {
  SCursor c;
  c.type = r.I32();
  c.time1 = r.F64();
  c.time2 = r.F64();
  c.row1 = r.I32();
  c.row2 = r.I32();
  c.labelY = r.I32();
  c.label = r.Str();
  c.textMode = r.I32();
  c.leftEndShape = r.I32();
  c.rightEndShape = r.I32();
  int32_t packed = r.I32();
  c.showThreshold = packed & 1;
  c.leftEndHeight = (packed >> 1) & 3;
  c.rightEndHeight = (packed >> 3) & 3;
  c.leftThreshold = r.Str();
  c.rightThreshold = r.Str();
  c.color = r.I32();
  c.lineWidth = r.I32();
  c.lineStyle = r.I32();
  c.fontFace = r.Str();
  c.fontHeight = r.I32();
  c.fontWeight = r.I32();
  c.italic = r.I32();
  c.moveLeftEnd = r.I32();
  c.textOutLeft = r.I32();
  return c;
}

void ReadFormat4(CPlsDoc& doc, ByteReader& r) {
  // Starts right after the 8-byte magic and follows WriteDocumentBytes field for field.
  doc.viewWidth = r.I32();
  doc.viewHeight = r.I32();
  for (int32_t* v : {&doc.numberColumnWidth, &doc.nameColumnWidth, &doc.ioColumnWidth, &doc.logColumnWidth,
                     &doc.backgroundColor, &doc.frameColor, &doc.rowLineColor, &doc.columnLineColor, &doc.frameStyle,
                     &doc.rowLineStyle, &doc.columnLineStyle}) {
    *v = r.I32();
  }
  // Older files had no colour of their own for the hidden-range mark.
  doc.hiddenMarkColor = doc.frameColor;
  // Subtype 136, when present, comes later and overwrites these copies.
  doc.hiddenMarkStyle = doc.frameStyle;
  doc.chartFont.face = r.Str();
  doc.chartFont.height = r.I32();
  doc.chartFont.weight = r.I32();
  doc.chartFont.italic = r.I32();
  doc.firstRow = r.I32();

  TimeAxis& axis = doc.timeAxis;
  axis.tickSpacing = r.F64();
  axis.tickTime = r.F64();
  axis.tickStep = r.I32();
  axis.printTickSpacing = r.F64();
  axis.printTickTime = r.F64();
  axis.printTickStep = r.I32();
  axis.edgeSnap = r.I32();
  // The file stores the left time relative to the origin. Example: origin 2e9 and a stored 1e9
  // give leftTime 3e9.
  double leftFromOrigin = r.F64();
  axis.originTime = r.F64();
  axis.leftTime = axis.originTime + leftFromOrigin;
  axis.rulerMode = r.I32();
  axis.originColor = r.I32();
  axis.originWidth = r.I32();
  axis.originStyle = r.I32();
  axis.originLabel = r.Str();

  // Each grid takes one double and four ints, 24 bytes.
  size_t gridCount = r.Count(8 + 4 * 4);
  std::vector<GridLine> grids;
  for (size_t i = 0; i < gridCount; ++i) {
    GridLine g;
    g.step = r.F64();
    g.snap = r.I32();
    g.show = r.I32();
    g.color = r.I32();
    g.style = r.I32();
    grids.push_back(g);
  }
  if (!grids.empty()) axis.grids = std::move(grids);  // the main grid always exists
  size_t hiddenCount = r.Count(16);
  axis.hiddenRanges.clear();
  for (size_t i = 0; i < hiddenCount; ++i) {
    HiddenRange h;
    h.start = r.F64();
    h.end = r.F64();
    axis.hiddenRanges.push_back(h);
  }

  ReadPrintSettings(r, doc.printSettings);
  doc.markEdges = r.I32();
  doc.markMasks = r.I32();
  doc.markHotSpots = r.I32();
  doc.displayFlags = r.I32();
  doc.itemWidth = r.I32();
  doc.itemHeight = r.I32();

  // Rows are cleared here, while marks, comments, cursors and views are appended; this relies on
  // ResetDocument having emptied them.
  size_t rowCount = r.Count(100);
  doc.signals.clear();
  for (size_t i = 0; i < rowCount; ++i) doc.signals.push_back(ReadSignal(r));

  size_t markCount = r.Count(1 + 8 + 5 * 4);
  for (size_t i = 0; i < markCount; ++i) {
    SMark m;
    m.label = r.Str();
    m.time = r.F64();
    m.color = r.I32();
    m.lineWidth = r.I32();
    m.lineStyle = r.I32();
    m.flags = r.I32();
    m.labelOffset = r.I32();
    doc.marks.push_back(std::move(m));
  }

  // A record with both texts empty: type 4, two doubles 16, two ints 8, one length byte, three
  // ints 12, one length byte, four ints 16.
  constexpr size_t kMinRecordBytes = 4 + 16 + 8 + 1 + 12 + 1 + 16;
  size_t recordCount = r.Count(kMinRecordBytes);
  std::vector<int32_t> detached;
  for (size_t i = 0; i < recordCount; ++i) {
    AnnotationRecord rec = ReadRecord(r);
    // Any type other than 128 becomes a shape. Subtypes 0 to 2 feed the cursor list, and the rest
    // go to ApplyExtension, which ignores subtypes it does not know.
    if (rec.type != kExtensionRecordType) {
      doc.comments.push_back(ToComment(rec));
      continue;
    }
    switch (rec.subtype) {
      case 0: ReadCursorListSettings(rec, doc.cursorList); break;
      case 1: doc.cursorList.rows.push_back(ReadCursorRow(rec)); break;
      case 2: doc.cursorList.hiddenRows.push_back(ReadCursorRow(rec)); break;
      default: ApplyExtension(doc, rec, detached); break;
    }
  }

  size_t cursorCount = r.Count(4 + 16 + 12 + 1 + 16 + 2 + 12 + 1 + 20);
  for (size_t i = 0; i < cursorCount; ++i) doc.cursors.push_back(ReadCursor(r));
  // Flags are matched by position; cursors without a flag keep 0.
  for (size_t i = 0; i < detached.size() && i < doc.cursors.size(); ++i) doc.cursors[i].detached = detached[i];

  size_t viewCount = r.Count(12 + 16 + 1);
  for (size_t i = 0; i < viewCount; ++i) {
    SItemView v;
    v.width = r.I32();
    v.height = r.I32();
    int32_t packed = r.I32();
    // The low 16 bits are read as signed, so 0xFFFF becomes -1. Bit 16 holds the flag.
    v.firstRow = static_cast<int16_t>(packed & 0xFFFF);
    v.flag = (packed >> 16) & 1;
    v.leftTime = r.F64();
    v.timePerPixel = r.F64();
    v.name = r.Str();
    doc.itemViews.push_back(std::move(v));
  }
}

}  // namespace

// What a chart's file about takes, so a large one is written without its
// buffer growing (and copying) again and again.
size_t EstimatedFileSize(const CPlsDoc& doc) {
  // A 64 KiB base plus a rough amount per row and per change point. Guessing low only lets the
  // buffer grow; guessing high only reserves unused memory.
  size_t bytes = size_t{64} << 10;
  for (const CSignal& s : doc.signals) {
    bytes += 512 + s.name.size() + s.expression.size() + s.masks.size() * 16;
    for (const SEdge& e : s.edges) bytes += 33 + e.text.size();
  }
  return bytes;
}

LargeBytes WriteDocumentBytes(const CPlsDoc& doc) {
  ByteWriter w;
  w.Reserve(EstimatedFileSize(doc));
  // Seven characters and a zero byte make the 8-byte magic; the reader masks byte 6 to find the
  // format digit.
  for (char c : std::string_view("Pulsor4", 7)) w.U8(static_cast<uint8_t>(c));
  w.U8(0);
  w.Raw8(doc.viewWidth, doc.viewHeight);
  for (int32_t v : {doc.numberColumnWidth, doc.nameColumnWidth, doc.ioColumnWidth, doc.logColumnWidth,
                    doc.backgroundColor, doc.frameColor, doc.rowLineColor, doc.columnLineColor, doc.frameStyle,
                    doc.rowLineStyle, doc.columnLineStyle}) {
    w.I32(v);
  }
  w.Str(doc.chartFont.face);
  w.I32(doc.chartFont.height);
  w.I32(doc.chartFont.weight);
  w.I32(doc.chartFont.italic);
  w.I32(doc.firstRow);

  const TimeAxis& axis = doc.timeAxis;
  w.F64(axis.tickSpacing);
  w.F64(axis.tickTime);
  w.I32(axis.tickStep);
  w.F64(axis.printTickSpacing);
  w.F64(axis.printTickTime);
  w.I32(axis.printTickStep);
  w.I32(axis.edgeSnap);
  // Stored relative to the origin; ReadFormat4 adds the origin back.
  w.F64(axis.leftTime - axis.originTime);
  w.F64(axis.originTime);
  w.I32(axis.rulerMode);
  w.I32(axis.originColor);
  w.I32(axis.originWidth);
  w.I32(axis.originStyle);
  w.Str(axis.originLabel);
  w.I32(static_cast<int32_t>(axis.grids.size()));
  for (const GridLine& g : axis.grids) {
    w.F64(g.step);
    w.I32(g.snap);
    w.I32(g.show);
    w.I32(g.color);
    w.I32(g.style);
  }
  w.I32(static_cast<int32_t>(axis.hiddenRanges.size()));
  for (const HiddenRange& h : axis.hiddenRanges) {
    w.F64(h.start);
    w.F64(h.end);
  }

  WritePrintSettings(w, doc.printSettings);
  for (int32_t v : {doc.markEdges, doc.markMasks, doc.markHotSpots, doc.displayFlags, doc.itemWidth, doc.itemHeight}) {
    w.I32(v);
  }

  w.I32(static_cast<int32_t>(doc.signals.size()));
  for (const CSignal& s : doc.signals) WriteSignal(w, s);

  w.I32(static_cast<int32_t>(doc.marks.size()));
  for (const SMark& m : doc.marks) {
    w.Str(m.label);
    w.F64(m.time);
    w.I32(m.color);
    w.I32(m.lineWidth);
    w.I32(m.lineStyle);
    w.I32(m.flags);
    w.I32(m.labelOffset);
  }

  std::vector<AnnotationRecord> extensions = DocumentExtensionRecords(doc);
  const CursorList& list = doc.cursorList;
  // The count covers the shapes, the one cursor-list settings record, the visible and hidden
  // cursor rows and the extension records, in the order they are written below.
  w.I32(static_cast<int32_t>(doc.comments.size() + list.rows.size() + list.hiddenRows.size() + 1 + extensions.size()));
  for (const SComment& c : doc.comments) WriteRecord(w, FromComment(c));
  WriteRecord(w, CursorListSettingsRecord(list));
  for (const SCursorRow& row : list.rows) WriteRecord(w, CursorRowRecord(row, 1));
  for (const SCursorRow& row : list.hiddenRows) WriteRecord(w, CursorRowRecord(row, 2));
  for (const AnnotationRecord& r : extensions) WriteRecord(w, r);

  w.I32(static_cast<int32_t>(doc.cursors.size()));
  for (const SCursor& c : doc.cursors) WriteCursor(w, c);

  w.I32(static_cast<int32_t>(doc.itemViews.size()));
  for (const SItemView& v : doc.itemViews) {
    w.I32(v.width);
    w.I32(v.height);
    // Only the low 16 bits of firstRow and bit 0 of flag survive the packing.
    w.I32((v.firstRow & 0xFFFF) | ((v.flag & 1) << 16));
    w.F64(v.leftTime);
    w.F64(v.timePerPixel);
    w.Str(v.name);
  }
  return w.Take();
}

std::string WriteDocument(const CPlsDoc& doc) {
  const LargeBytes bytes = WriteDocumentBytes(doc);
  return std::string(bytes.data(), bytes.size());
}

ReadResult ReadDocument(CPlsDoc& doc, std::string_view bytes, const PrintSettings& defaultPrint) {
  // The reset comes first, so a refused file leaves a new document. A damaged file leaves whatever
  // was read before the damage.
  doc.ResetDocument(defaultPrint);
  ByteReader r(bytes);
  ReadResult result;
  try {
    std::string magic(r.Bytes(8));
    // Byte 6 holds the format digit. It is replaced with '*' so that the rest can be compared with
    // kMagic.
    char format = magic[6];
    magic[6] = '*';
    // Format 3 files of an early release are not converted: they are refused
    // like any file that is not a chart.
    if (magic != std::string_view(kMagic, 8) || format != '4') {
      doc.openFailed = 2;
      result.status = ReadStatus::NotAChart;
      result.message = msg::OpenFailed;
      return result;
    }
    ReadFormat4(doc, r);
  } catch (const DamagedFile&) {
    result.status = ReadStatus::Damaged;
    result.message = msg::FileDamaged;
  }
  return result;
}

bool SaveDocumentFile(const CPlsDoc& doc, const std::string& path, std::string* message) {
  std::string error;
  if (WriteFileAtomically(path, WriteDocumentBytes(doc), &error)) return true;
  // The message is written only on failure: the text, a blank line, the path and the error that
  // WriteFileAtomically gave.
  if (message) *message = std::string(msg::FileNotWritten) + "\r\n\r\n" + path + "\r\n" + error;
  return false;
}

ReadResult LoadDocumentFile(CPlsDoc& doc, const std::string& path, const PrintSettings& defaultPrint) {
  LargeBytes bytes;
  // An unreadable file is reported as Damaged. An empty one returns Empty before ReadDocument, so
  // the document is not reset.
  if (!ReadWholeFile(path, bytes)) {
    return {ReadStatus::Damaged, std::string(msg::FileNotReadable) + "\r\n\r\n" + path};
  }
  if (bytes.empty()) return {ReadStatus::Empty, {}};
  return ReadDocument(doc, bytes, defaultPrint);
}

}  // namespace pulsor
