#pragma once
// The chart document: every row, annotation and setting of one chart.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/export_settings_record.h"
#include "document/row_list.h"
#include "model/value_line_style.h"
#include "model/signal.h"
#include "model/waveform_ops.h"

namespace pulsor {

class UndoHistory;

// One grid of the time axis; the first one is the main grid.
struct GridLine {
  double step = 1e9;  // ps, counted from the time origin
  int32_t snap = 1;
  int32_t show = 1;
  int32_t color = 0xC0C0C0;
  int32_t style = 2;
  bool operator==(const GridLine&) const = default;
};

// A time range collapsed to zero width on screen (absolute times).
struct HiddenRange {
  double start = 0.0;
  double end = 0.0;
  bool operator==(const HiddenRange&) const = default;
};

struct TimeAxis {
  double tickSpacing = 150;
  double tickTime = 5e9;
  int32_t tickStep = 1;
  double printTickSpacing = 150;
  double printTickTime = 5e9;
  int32_t printTickStep = 1;
  double edgeSnapTime = 0;
  int32_t edgeSnap = 0;
  double scaleUnitWidth = 0;
  std::string scaleUnitText;
  int32_t scaleUnitMode = 0;
  double leftTime = 0;
  double originTime = 0;
  int32_t rulerMode = 3;
  int32_t originColor = 0x0000A0;
  int32_t originWidth = 2;
  int32_t originStyle = 0;
  std::string originLabel = "0";
  std::vector<GridLine> grids{GridLine{}};
  std::vector<HiddenRange> hiddenRanges;

  double MainGridStep() const { return grids.empty() ? 0.0 : grids.front().step; }
  bool operator==(const TimeAxis&) const = default;
};

struct ChartFont {
  std::string face{DefaultFontFace};
  int32_t height = 12;
  int32_t weight = 400;
  int32_t italic = 0;
  bool operator==(const ChartFont&) const = default;
};

struct PrintSettings {
  int32_t devEnable = 0;
  std::string devName;
  int16_t devOrientation = 0, devPaperSize = 0, devPaperLength = 0, devPaperWidth = 0, devScale = 0,
          devCopies = 0, devQuality = 0, devColor = 0, devDuplex = 0;
  std::string title;
  int32_t printPageNumber = 1;
  int32_t printFileName = 1;
  int32_t printDate = 1;
  double marginTop = 10.0, marginBottom = 10.0, marginLeft = 10.0, marginRight = 10.0;
  int32_t areaTimeSet = 0;
  int32_t areaRowsSet = 0;
  double areaStart = 0, areaEnd = 0;
  int32_t areaFirstRow = 0, areaLastRow = 0;
  int32_t pageFrameStyle = 0;
  int32_t pageFrameWidth = 2;
  int32_t textColor = 0;
  std::string fontFace{DefaultFontFace};
  int32_t fontHeight = 12, fontWeight = 400, italic = 0;
  int32_t monochrome = 1;
  bool operator==(const PrintSettings&) const = default;
};

struct SMark {
  std::string label;
  double time = 0;
  int32_t color = 0xFF0000;
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;
  int32_t flags = 7;  // bit 0 label, bit 1 label frame, bit 2 line
  int32_t labelOffset = 0;
  bool operator==(const SMark&) const = default;
};

// A text box or shape. Vertical positions are content y values (pixels from
// the top of the chart content as if no row were scrolled away).
struct SComment {
  int32_t type = 0;  // 0 text box, 1 rectangle, 2 circle, 3 line, 4 arrow
  int32_t selected = 0;  // view state, never saved
  double time1 = 0, time2 = 0;
  int32_t y1 = 0, y2 = 0;
  std::string text;
  int32_t color = 0;
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;
  std::string fontFace{DefaultFontFace};
  int32_t fontHeight = 12, fontWeight = 400, italic = 0;
  int32_t opaque = 0;
  bool operator==(const SComment&) const = default;
};

// The annotation-record type that marks an extension record in the file; never
// a real shape.
inline constexpr int32_t kExtensionRecordType = 128;

struct SCursor {
  int32_t type = 0;  // 0 width cursor, 1 trigger cursor, 2 turnaround mark
  double time1 = 0, time2 = 0;
  int32_t row1 = 0, row2 = 0;
  int32_t labelY = 0;
  std::string label;
  int32_t textMode = 0;
  int32_t leftEndShape = 0, rightEndShape = 0;  // 1 circle, 0 arrowhead, -1 none
  int32_t showThreshold = 0;                    // 1 bit in the file
  int32_t leftEndHeight = 0, rightEndHeight = 0; // 2 bits each in the file
  std::string leftThreshold, rightThreshold;
  int32_t color = 0;
  int32_t lineWidth = 1;
  int32_t lineStyle = 0;
  std::string fontFace{DefaultFontFace};
  int32_t fontHeight = 12, fontWeight = 400, italic = 0;
  int32_t moveLeftEnd = 0;
  int32_t textOutLeft = 0;
  int32_t detached = 0;
  bool operator==(const SCursor&) const = default;
};

struct SItemView {
  int32_t width = 0, height = 0;
  int32_t firstRow = 0;  // 16 bits in the file
  int32_t flag = 0;      // 1 bit in the file
  double leftTime = 0;
  double timePerPixel = 0;
  std::string name;
  bool operator==(const SItemView&) const = default;
};

// One row of the cursor list.
struct SCursorRow {
  int32_t cursor = -1;
  std::string name;
  double minLimit = 0, maxLimit = 0;
  std::string minText, maxText;
  int32_t unit = 2;
  int32_t flags = 0;  // bit 0 MIN set, bit 1 MAX set
  int32_t position = 1;
  std::array<std::string, 4> remarks;
  // Kept for the file: a further text and int of the row that the list
  // itself does not use.
  std::string extraText;
  int32_t extraInt = 0;
  bool operator==(const SCursorRow&) const = default;
};

struct ListFont {
  std::string face{DefaultFontFace};
  int32_t height = 12, weight = 400, italic = 0;
  bool operator==(const ListFont&) const = default;
};

inline constexpr int kCursorListColumns = 11;

struct CursorList {
  std::vector<std::string> columnTitles{"項目", "略号", "MIN.", "MAX.", "単位", "幅",
                                        "ｱﾗｰﾄ", "備考", "備考2", "備考3", "備考4"};
  std::vector<int32_t> columnWidths{48, 48, 48, 48, 48, 48, 48, 48, 56, 56, 56};
  std::vector<int32_t> columnOrder{0, 1, 2, 3, 5, 4, 6, 7};
  int32_t alert = 0;
  std::vector<SCursorRow> rows;
  std::vector<SCursorRow> hiddenRows;
  ListFont itemFont{std::string(DefaultFontFace), 12, 700, 0};
  ListFont itemValueFont{std::string(DefaultFontFace), 12, 400, 0};
  int32_t itemBackground = 0xEEEEEE;
  ListFont printFont{std::string(DefaultFontFace), 12, 700, 0};
  ListFont printValueFont{std::string(DefaultFontFace), 12, 400, 0};
  int32_t printBackground = 0xEEEEEE;
  bool operator==(const CursorList&) const = default;
};

// What a document tells the windows that show it.
class DocumentObserver {
 public:
  virtual ~DocumentObserver() = default;
  // After every CommitChange, CommitView, undo and redo.
  virtual void DocumentChanged() = 0;
};

class CPlsDoc {
 public:
  CPlsDoc();
  ~CPlsDoc();
  CPlsDoc(const CPlsDoc&) = delete;
  CPlsDoc& operator=(const CPlsDoc&) = delete;

  // Layout and colours.
  int32_t viewWidth = 256, viewHeight = 64;
  int32_t itemWidth = 384, itemHeight = 140;
  int32_t numberColumnWidth = 24, nameColumnWidth = 96, ioColumnWidth = 32, logColumnWidth = 32;
  int32_t backgroundColor = 0xFFFFFF;
  int32_t frameColor = 0;
  int32_t rowLineColor = 0xE0E0E0, columnLineColor = 0xE0E0E0;
  int32_t frameStyle = 0, rowLineStyle = 0, columnLineStyle = 0;
  int32_t hiddenMarkColor = 0, hiddenMarkStyle = 0;
  ChartFont chartFont;
  int32_t firstRow = 0;
  TimeAxis timeAxis;

  // Content.
  RowList signals;
  std::vector<SMark> marks;
  std::vector<SComment> comments;
  std::vector<SCursor> cursors;
  std::vector<SItemView> itemViews;
  CursorList cursorList;
  PrintSettings printSettings;
  ValueLineStyleTable ValueLineStyles{};
  uint8_t applyValueLineStyles = 0;
  uint8_t keepWidthCursorSpan = 0, keepTriggerCursorSpan = 0;
  int32_t markEdges = 0, markMasks = 0, markHotSpots = 0;
  int32_t displayFlags = 0;

  // The export options of this chart (kept while it is open, and in .cfg
  // files; not in the chart file, not undone).
  ExportSettings exportSettings;

  // Editing styles (not saved).
  RowStyle currentStyle;
  RowStyle defaultRowStyle;
  // The look new marks take (its label and time are not used).
  SMark markStyle;

  // 2 after a file whose magic or format is not accepted, else 0.
  int32_t openFailed = 0;

  // Brings every member to its new-document value. The print settings come
  // from the application's defaults.
  void ResetDocument(const PrintSettings& defaultPrint = PrintSettings{});

  double ChartEndTime() const;
  // The chart's end as the rows other than clocks make it: clocks follow it,
  // so counting them would let every extension push the end further.
  double EndTimeWithoutClocks() const;
  int CountWaveRows() const { return pulsor::CountWaveRows(signals); }
  void InsertSignal(int index, const CSignal& row);
  void AppendSignal(const CSignal& row);
  // Regenerates every clock up to the later of the view's right edge
  // (absolute) and the chart's end. Clocks that already reach there are not
  // touched (nor copied).
  void ExtendClocks(double viewRightTime, const ClockLimits& limits = {});

  // The two endings of every change.
  void CommitChange();
  void CommitView();

  UndoHistory& history() { return *history_; }
  const UndoHistory& history() const { return *history_; }
  bool CanUndo() const;
  bool CanRedo() const;
  void Undo();
  void Redo();
  // Throws away every change made since the last commit (a drag that was
  // broken off, a cursor still being placed): the chart becomes the
  // history's current state again and the windows are told. The shape
  // selection is the windows' and stays.
  void RevertToLastCommit();
  // Starts the history at the document as it is now.
  void ResetHistory();
  // Counts the changes of the chart's content that the windows are told of:
  // commits, undo, redo and reverts, but not CommitView. A
  // window holding on to rows, change points or annotations by index
  // compares it to tell a new chart from a view that only moved.
  uint64_t ContentRevision() const { return contentRevision_; }

  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  void AddObserver(DocumentObserver* observer);
  void RemoveObserver(DocumentObserver* observer);

  // Hook for the cursor measurements, which belong to a higher layer.
  void SetMeasurementHook(std::function<void(CPlsDoc&)> hook) { measure_ = std::move(hook); }

 private:
  void NotifyAll();

  std::unique_ptr<UndoHistory> history_;
  bool modified_ = false;
  uint64_t contentRevision_ = 0;
  std::vector<DocumentObserver*> observers_;
  std::function<void(CPlsDoc&)> measure_;
};

}  // namespace pulsor
