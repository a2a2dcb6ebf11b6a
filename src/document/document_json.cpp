/*
 * Turns a whole chart document into one JSON object written straight to an output stream. A
 * private `Json` writer builds text in a string buffer and puts commas in by itself through a
 * `first_` flag. It hands the buffer to the stream whenever a closing bracket leaves 64 KiB or
 * more buffered, and once more when the writer is destroyed. Small helpers each write one font,
 * row, cursor row, cursor list or print-settings object through that same writer.
 * `WriteDocumentJson` calls them in a fixed order and puts newlines between top-level groups, and
 * `DocumentToJson` runs the same path into a string stream.
 */
#include "document/document_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

namespace pulsor {

namespace {

// A small streaming writer: values separated by commas as they come,
// handed to the stream in blocks, so a chart of millions of change points
// never becomes one string.
class Json {
 public:
  // Keeps only a reference to the stream, so the stream must outlive the writer.
  explicit Json(std::ostream& sink) : sink_(sink) {}
  // Whatever is still buffered reaches the stream only here, so the output is complete only once
  // the writer has gone out of scope.
  ~Json() { Flush(); }

  // Setting `first_` after the bracket keeps the first member inside from getting a leading comma.
  Json& Open(char bracket) {
    Separate();
    out_ += bracket;
    first_ = true;
    return *this;
  }
  // No `Separate` before a closing bracket. Clearing `first_` makes the next sibling take a comma:
  // after `[1,2`, Close writes `]` and a following `Num(3)` writes `,3`. Flushing only here means
  // each handed-over block ends just after a finished value.
  Json& Close(char bracket) {
    out_ += bracket;
    first_ = false;
    if (out_.size() >= kBlock) Flush();
    return *this;
  }
  // The comma goes before the key, so a key and its value count as one member of the enclosing
  // object.
  Json& Key(std::string_view key) {
    Separate();
    String(key);
    out_ += ':';
    first_ = true;  // the value follows without a comma
    return *this;
  }
  // NaN and infinities have no JSON form and become null. `to_chars` without a precision gives the
  // shortest text that reads back as the same double, which fits in 32 bytes.
  Json& Num(double v) {
    Separate();
    if (!std::isfinite(v)) {
      out_ += "null";
      return *this;
    }
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);  // shortest exact form
    out_.append(buffer, end);
    return *this;
  }
  Json& Int(long long v) {
    Separate();
    out_ += std::to_string(v);
    return *this;
  }
  Json& Str(std::string_view s) {
    Separate();
    String(s);
    return *this;
  }
  Json& NewLine() {
    out_ += '\n';
    return *this;
  }

  // Picks the form at compile time. Floating types go through `Num` and integral types through
  // `Int`, so a bool member comes out as 0 or 1. Anything else must convert to `std::string_view`
  // for `Str`.
  template <class T>
  Json& Field(std::string_view key, const T& value) {
    Key(key);
    if constexpr (std::is_floating_point_v<T>) {
      Num(value);
    } else if constexpr (std::is_integral_v<T>) {
      Int(value);
    } else {
      Str(value);
    }
    return *this;
  }

  void Flush() {
    sink_.write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
  }

 private:
  // 64 KiB: the buffer is handed on at the first closing bracket after it reaches this size.
  static constexpr size_t kBlock = size_t{1} << 16;

  // Every value-writing method calls this first, which is how commas appear only between siblings.
  void Separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void String(std::string_view s) {
    out_ += '"';
    for (char c : s) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out_ += escaped;
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
  }

  std::ostream& sink_;
  std::string out_;
  // True right after an opening bracket or a key, when the next value needs no comma.
  bool first_ = true;
};

// Takes the font's members one by one rather than a font object, so it serves the chart,
// cursor-list and other fonts alike.
void WriteFont(Json& j, std::string_view key, const std::string& face, int height, int weight, int italic) {
  j.Key(key).Open('{');
  j.Field("face", face).Field("height", height).Field("weight", weight).Field("italic", italic);
  j.Close('}');
}

// Written bare, with no key, because each row is an element of the document's `rows` array.
void WriteRow(Json& j, const CSignal& s) {
  j.Open('{');
  j.Field("kind", s.kind).Field("name", s.name).Field("ioLabel", s.ioLabel).Field("negativeLogic", s.negativeLogic);
  j.Field("expression", s.expression).Field("expressionDelay", s.expressionDelay);
  j.Field("quickUpdate", s.quickUpdate).Field("isTruthTable", s.isTruthTable);
  j.Field("period", s.period).Field("duty", s.duty).Field("phase", s.phase).Field("lengthMode", s.lengthMode);
  j.Field("endTime", s.endTime).Field("startLogic", s.startLogic).Field("basePosition", s.basePosition);
  j.Field("edgeAngle", s.edgeAngle).Field("truncated", s.truncated).Field("periodText", s.periodText);
  j.Field("busWidth", s.busWidth).Field("radix", s.radix).Field("prefix", s.prefix).Field("suffix", s.suffix);
  j.Field("zeroPad", s.zeroPad).Field("underscore", s.underscore).Field("rowHeight", s.rowHeight);
  j.Field("fontFace", s.fontFace).Field("fontHeight", s.fontHeight).Field("fontWeight", s.fontWeight);
  j.Field("italic", s.italic).Field("color", s.color).Field("arrow", s.arrow).Field("fitHeight", s.fitHeight);
  j.Field("lineWidth", s.lineWidth).Field("lineStyle", s.lineStyle).Field("smoothSlow", s.smoothSlow);
  j.Key("masks").Open('[');
  // Each mask is a two-number array `[start, end]` rather than an object.
  for (const SMask& m : s.masks) j.Open('[').Num(m.start).Num(m.end).Close(']');
  j.Close(']');
  j.Key("edges").Open('[');
  // Each edge is a positional array of eight entries: value, time, text, color, line width, line
  // style, arrow, edge angle. A reader must keep this order.
  for (const SEdge& e : s.edges) {
    j.Open('[').Int(e.value()).Num(e.time).Str(e.text.view()).Int(e.color()).Int(e.lineWidth()).Int(e.lineStyle());
    j.Int(e.arrow()).Int(e.edgeAngle()).Close(']');
  }
  j.Close(']');
  j.Close('}');
}

void WriteCursorRow(Json& j, const SCursorRow& r) {
  j.Open('{');
  // The keys `min` and `max` hold the members `minLimit` and `maxLimit`.
  j.Field("cursor", r.cursor).Field("name", r.name).Field("min", r.minLimit).Field("max", r.maxLimit);
  j.Field("minText", r.minText).Field("maxText", r.maxText).Field("unit", r.unit).Field("flags", r.flags);
  j.Field("position", r.position);
  j.Key("remarks").Open('[');
  for (const std::string& remark : r.remarks) j.Str(remark);
  j.Close(']');
  j.Field("extraText", r.extraText).Field("extraInt", r.extraInt);
  j.Close('}');
}

void WriteCursorList(Json& j, const CursorList& list) {
  j.Key("cursorList").Open('{');
  j.Key("columnTitles").Open('[');
  for (const std::string& title : list.columnTitles) j.Str(title);
  j.Close(']');
  j.Key("columnWidths").Open('[');
  for (int32_t width : list.columnWidths) j.Int(width);
  j.Close(']');
  j.Key("columnOrder").Open('[');
  for (int32_t column : list.columnOrder) j.Int(column);
  j.Close(']');
  j.Field("alert", list.alert);
  j.Key("rows").Open('[');
  // Visible and hidden rows share one row writer, so both arrays have the same shape.
  for (const SCursorRow& row : list.rows) WriteCursorRow(j, row);
  j.Close(']');
  j.Key("hiddenRows").Open('[');
  for (const SCursorRow& row : list.hiddenRows) WriteCursorRow(j, row);
  j.Close(']');
  WriteFont(j, "itemFont", list.itemFont.face, list.itemFont.height, list.itemFont.weight, list.itemFont.italic);
  WriteFont(j, "itemValueFont", list.itemValueFont.face, list.itemValueFont.height, list.itemValueFont.weight,
            list.itemValueFont.italic);
  j.Field("itemBackground", list.itemBackground);
  WriteFont(j, "printFont", list.printFont.face, list.printFont.height, list.printFont.weight, list.printFont.italic);
  WriteFont(j, "printValueFont", list.printValueFont.face, list.printValueFont.height, list.printValueFont.weight,
            list.printValueFont.italic);
  j.Field("printBackground", list.printBackground);
  j.Close('}');
}

void WritePrintSettings(Json& j, const PrintSettings& p) {
  j.Key("printSettings").Open('{');
  j.Field("devEnable", p.devEnable).Field("devName", p.devName);
  j.Field("devOrientation", p.devOrientation).Field("devPaperSize", p.devPaperSize);
  j.Field("devPaperLength", p.devPaperLength).Field("devPaperWidth", p.devPaperWidth);
  j.Field("devScale", p.devScale).Field("devCopies", p.devCopies).Field("devQuality", p.devQuality);
  j.Field("devColor", p.devColor).Field("devDuplex", p.devDuplex).Field("title", p.title);
  j.Field("printPageNumber", p.printPageNumber).Field("printFileName", p.printFileName);
  j.Field("printDate", p.printDate).Field("marginTop", p.marginTop).Field("marginBottom", p.marginBottom);
  j.Field("marginLeft", p.marginLeft).Field("marginRight", p.marginRight);
  j.Field("areaTimeSet", p.areaTimeSet).Field("areaRowsSet", p.areaRowsSet);
  j.Field("areaStart", p.areaStart).Field("areaEnd", p.areaEnd);
  j.Field("areaFirstRow", p.areaFirstRow).Field("areaLastRow", p.areaLastRow);
  j.Field("pageFrameStyle", p.pageFrameStyle).Field("pageFrameWidth", p.pageFrameWidth);
  j.Field("textColor", p.textColor).Field("fontFace", p.fontFace).Field("fontHeight", p.fontHeight);
  j.Field("fontWeight", p.fontWeight).Field("italic", p.italic).Field("monochrome", p.monochrome);
  j.Close('}');
}

}  // namespace

// The writer inside `WriteDocumentJson` is destroyed before that call returns, so the stream
// already holds all the text when `str()` is taken.
std::string DocumentToJson(const CPlsDoc& doc) {
  std::ostringstream out;
  WriteDocumentJson(doc, out);
  return std::move(out).str();
}

// Stream errors are not checked here; the caller inspects `out`.
void WriteDocumentJson(const CPlsDoc& doc, std::ostream& out) {
  Json j(out);
  // Newlines go only between groups. Whitespace between tokens is valid JSON, and the next field's
  // comma lands at the start of the new line.
  j.Open('{').NewLine();
  j.Field("viewWidth", doc.viewWidth).Field("viewHeight", doc.viewHeight);
  j.Field("itemWidth", doc.itemWidth).Field("itemHeight", doc.itemHeight);
  j.Field("numberColumnWidth", doc.numberColumnWidth).Field("nameColumnWidth", doc.nameColumnWidth);
  j.Field("ioColumnWidth", doc.ioColumnWidth).Field("logColumnWidth", doc.logColumnWidth).NewLine();
  j.Field("backgroundColor", doc.backgroundColor).Field("frameColor", doc.frameColor);
  j.Field("rowLineColor", doc.rowLineColor).Field("columnLineColor", doc.columnLineColor);
  j.Field("frameStyle", doc.frameStyle).Field("rowLineStyle", doc.rowLineStyle);
  j.Field("columnLineStyle", doc.columnLineStyle).Field("hiddenMarkColor", doc.hiddenMarkColor);
  j.Field("hiddenMarkStyle", doc.hiddenMarkStyle).NewLine();
  WriteFont(j, "chartFont", doc.chartFont.face, doc.chartFont.height, doc.chartFont.weight, doc.chartFont.italic);
  j.Field("firstRow", doc.firstRow).NewLine();

  // The time axis members are written flat into the top-level object, not nested under a key of
  // their own.
  const TimeAxis& a = doc.timeAxis;
  j.Field("tickSpacing", a.tickSpacing).Field("tickTime", a.tickTime).Field("tickStep", a.tickStep);
  j.Field("printTickSpacing", a.printTickSpacing).Field("printTickTime", a.printTickTime);
  j.Field("printTickStep", a.printTickStep).Field("edgeSnapTime", a.edgeSnapTime).Field("edgeSnap", a.edgeSnap);
  j.Field("scaleUnitWidth", a.scaleUnitWidth).Field("scaleUnitText", a.scaleUnitText);
  j.Field("scaleUnitMode", a.scaleUnitMode).Field("leftTime", a.leftTime).Field("originTime", a.originTime);
  j.Field("rulerMode", a.rulerMode).Field("originColor", a.originColor).Field("originWidth", a.originWidth);
  j.Field("originStyle", a.originStyle).Field("originLabel", a.originLabel).NewLine();
  j.Key("grids").Open('[');
  for (const GridLine& g : a.grids) {
    j.Open('{').Field("step", g.step).Field("snap", g.snap).Field("show", g.show).Field("color", g.color);
    j.Field("style", g.style).Close('}');
  }
  j.Close(']');
  j.Key("hiddenRanges").Open('[');
  // Hidden ranges use the same `[start, end]` pair form as masks.
  for (const HiddenRange& h : a.hiddenRanges) j.Open('[').Num(h.start).Num(h.end).Close(']');
  j.Close(']').NewLine();

  WritePrintSettings(j, doc.printSettings);
  j.NewLine();
  j.Field("markEdges", doc.markEdges).Field("markMasks", doc.markMasks).Field("markHotSpots", doc.markHotSpots);
  j.Field("displayFlags", doc.displayFlags).Field("applyValueLineStyles", doc.applyValueLineStyles);
  j.Field("keepWidthCursorSpan", doc.keepWidthCursorSpan).Field("keepTriggerCursorSpan", doc.keepTriggerCursorSpan);
  // The key keeps the member's capitalised name, unlike the other keys.
  j.Key("ValueLineStyles").Open('[');
  for (const LineStyleEntry& e : doc.ValueLineStyles) {
    j.Open('{').Field("color", e.color).Field("lineWidth", e.lineWidth).Field("lineStyle", e.lineStyle).Close('}');
  }
  j.Close(']').NewLine();

  // One signal per line, so a chart's rows can be compared line by line.
  j.Key("rows").Open('[').NewLine();
  for (const CSignal& s : doc.signals) {
    WriteRow(j, s);
    j.NewLine();
  }
  j.Close(']').NewLine();

  j.Key("marks").Open('[');
  for (const SMark& m : doc.marks) {
    j.Open('{').Field("label", m.label).Field("time", m.time).Field("color", m.color);
    j.Field("lineWidth", m.lineWidth).Field("lineStyle", m.lineStyle).Field("flags", m.flags);
    j.Field("labelOffset", m.labelOffset).Close('}');
  }
  j.Close(']').NewLine();

  j.Key("comments").Open('[');
  for (const SComment& c : doc.comments) {
    j.Open('{').Field("type", c.type).Field("time1", c.time1).Field("time2", c.time2).Field("y1", c.y1);
    j.Field("y2", c.y2).Field("text", c.text).Field("color", c.color).Field("lineWidth", c.lineWidth);
    j.Field("lineStyle", c.lineStyle).Field("fontFace", c.fontFace).Field("fontHeight", c.fontHeight);
    j.Field("fontWeight", c.fontWeight).Field("italic", c.italic).Field("opaque", c.opaque).Close('}');
  }
  j.Close(']').NewLine();

  j.Key("cursors").Open('[');
  for (const SCursor& c : doc.cursors) {
    j.Open('{').Field("type", c.type).Field("time1", c.time1).Field("time2", c.time2).Field("row1", c.row1);
    j.Field("row2", c.row2).Field("labelY", c.labelY).Field("label", c.label).Field("textMode", c.textMode);
    j.Field("leftEndShape", c.leftEndShape).Field("rightEndShape", c.rightEndShape);
    j.Field("showThreshold", c.showThreshold).Field("leftEndHeight", c.leftEndHeight);
    j.Field("rightEndHeight", c.rightEndHeight).Field("leftThreshold", c.leftThreshold);
    j.Field("rightThreshold", c.rightThreshold).Field("color", c.color).Field("lineWidth", c.lineWidth);
    j.Field("lineStyle", c.lineStyle).Field("fontFace", c.fontFace).Field("fontHeight", c.fontHeight);
    j.Field("fontWeight", c.fontWeight).Field("italic", c.italic).Field("moveLeftEnd", c.moveLeftEnd);
    j.Field("textOutLeft", c.textOutLeft).Field("detached", c.detached).Close('}');
  }
  j.Close(']').NewLine();

  WriteCursorList(j, doc.cursorList);
  j.NewLine();
  j.Key("itemViews").Open('[');
  for (const SItemView& v : doc.itemViews) {
    j.Open('{').Field("width", v.width).Field("height", v.height).Field("firstRow", v.firstRow);
    j.Field("flag", v.flag).Field("leftTime", v.leftTime).Field("timePerPixel", v.timePerPixel);
    j.Field("name", v.name).Close('}');
  }
  j.Close(']').NewLine();
  // Closes the top-level object; the tail of the buffer is written when `j` is destroyed at the
  // end of this function.
  j.Close('}').NewLine();
}

}  // namespace pulsor
