#pragma once
// What the mouse and the keyboard do in the chart window, below the widget.
//
// The window turns its events into the plain events here (a client position,
// the modifier keys and a time in milliseconds) and answers the few requests
// the controller makes through ChartInputHost: move the mouse pointer, show a
// pointer shape, open a dialog or a context menu, redraw, commit. So the whole
// of the press, drag, release, double-click and key logic runs and is tested
// without a window.
//
// The controller owns the window's transient state: the selection, the
// tracking pointer, the editing modes and the drag in progress. The chart
// itself changes only through the document; a drag previews on the document
// and the release ends it with one CommitChange (or CommitView when only the
// view scrolled).
//
// Cursors, shapes, marks and the armed drawing tools live further up; they
// take part through AnnotationInput, tried at their places in the order of
// tries of a press.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "model/waveform_ops.h"
#include "view/geometry.h"
#include "view/input/selection.h"

namespace pulsor {

// ---- Events ------------------------------------------------------------------------

// Modifier keys held during an event.
enum InputModifier : unsigned {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
};

struct PointerEvent {
  int x = 0;  // client coordinates
  int y = 0;
  unsigned modifiers = 0;
  int64_t timeMs = 0;
};

// The keys of the chart window's accelerator table; everything else is Other.
enum class InputKey { Left, Right, Up, Down, X, Z, F11, Other };

struct KeyEvent {
  InputKey key = InputKey::Other;
  unsigned modifiers = 0;
  bool autoRepeat = false;
  int x = 0;  // where the mouse pointer is, in client coordinates
  int y = 0;
  int64_t timeMs = 0;
};

// ---- Pointer shapes ---------------------------------------------------------------

// The window's pointer pictures: the plain arrow, the text-editing pointer,
// and the chart's own pictures numbered 130 .. 139.
inline constexpr int kPointerIdle = 0;
inline constexpr int kPointerEdit = 1;
inline constexpr int kPointerResizeColumn = 130;  // also a grabbed object or change point
inline constexpr int kPointerResizeRow = 131;     // also a cursor's label line
inline constexpr int kPointerFollowEdge = 132;    // a change point that drags the later ones along
inline constexpr int kPointerMoveMode = 133;      // idle in move mode
inline constexpr int kPointerMoveRow = 134;
inline constexpr int kPointerMoveMark = 135;
inline constexpr int kPointerCursorEnd = 136;
inline constexpr int kPointerShapeSelect = 137;
inline constexpr int kPointerKeepWidthEdge = 138;        // a change point that cursors keep a width to
inline constexpr int kPointerKeepWidthFollowEdge = 139;  // both of the above

// ---- Status bar ---------------------------------------------------------------------

// Codes of the messages the window passes on to the main frame.
inline constexpr int kStatusColorBar = 0;      // copy the annotation style into the "[色]" bar
inline constexpr int kStatusSelection = 1;     // the selection read-out, with the selected width
inline constexpr int kStatusLineBar = 2;       // copy the annotation style into the "[線]" bar
inline constexpr int kStatusRefresh = 3;       // refresh the read-out panes (the main grid's read-out)
inline constexpr int kStatusFontControlsOff = 4;  // the "[色]" bar's controls are disabled
inline constexpr int kStatusFontControlsOn = 5;
inline constexpr int kStatusAlert = 6;         // show or hide the "[線]" bar's timing alert
inline constexpr int kStatusMoveMode = 7;      // show the move mode, 1 on and 0 off
inline constexpr int kStatusToolImage = 8;     // show the tool picture

// The edit-mode pane: "　切取:" with the erase mode and "　貼付:" with the paste mode.
std::string EditModeReadOut(int eraseMode, int pasteMode);

// ---- The window's side ---------------------------------------------------------------

class ChartInputHost {
 public:
  virtual ~ChartInputHost() = default;
  // Puts the mouse pointer at a client point.
  virtual void MovePointer(int x, int y) = 0;
  // One of the kPointer... shapes.
  virtual void SetPointerShape(int shape) = 0;
  virtual void Redraw() = 0;
  // The selection was made, changed or dropped (read-out, command states).
  virtual void SelectionChanged() = 0;
  // leftTime or firstRow moved without a commit (scroll bars follow).
  virtual void ViewScrolled() = 0;
  // The document's two endings of a change.
  virtual void CommitChange() = 0;
  virtual void CommitView() = 0;
  // The settings dialog of row `row`; the dialog commits what it changes.
  virtual void OpenRowSettings(int row) = 0;
  // The dialog that adds a row at index `index`.
  virtual void OpenAddRow(int index) = 0;
  // The context menu of `region` (a ChartRegion code) at a client point. The
  // tracking pointer already holds the point.
  virtual void OpenContextMenu(int region, int x, int y) = 0;
  // A message for the main frame (kStatus... codes).
  virtual void StatusMessage(int code, double value) = 0;
  // Asked when a double-click steps a bus value; none cancels the step.
  virtual BusValuePrompt* BusPrompt() { return nullptr; }
  // The values a double-click may set, indexed by logic value.
  virtual std::array<bool, LOGIC_VALUE_COUNT> DoubleClickValues() { return EditContext{}.valueEnabled; }
  // Text sizes for the automatic column widths and row heights.
  virtual TextMeasure& Measure() = 0;
};

// ---- State --------------------------------------------------------------------------

// The view's editing modes.
struct InputModes {
  // Change points, cursors, marks and shapes can be grabbed and rows moved.
  bool moveMode = false;
  // Dragging a change point drags every later one of its row along.
  bool followMode = false;
  int eraseMode = 0;  // 0 remove and close the gap, 1..4 fill with L, H, Z, X
  int pasteMode = 1;  // 0 overwrite, 1 insert
  int64_t busIncrement = 1;
  // Whether the logic-value menus offer the two quad values.
  bool quadValues = false;
};

// Where the tracking line stands: the snapped x of the line (none before the
// pointer was first seen), the snapped time it reads (relative to the
// origin), and the client point it was taken at.
struct TrackingPointer {
  std::optional<double> x;
  double offset = 0;
  int clientX = 0;
  int clientY = 0;
  // While a modal dialog of the view is open nothing moves.
  bool frozen = false;
};

// One change point: its row and index.
struct EdgeRef {
  int row = -1;
  int index = -1;
  bool operator==(const EdgeRef&) const = default;
};

// What a press in the waveform area has grabbed, or is doing.
enum class DragKind {
  None,            // the button is down over nothing to drag
  Selection,       // the moving end of the selection follows
  ColumnBoundary,
  RowBoundary,
  RowMove,
  ChangePoint,
  ClockEnd,
  SineEnd,
  Annotation,      // a cursor, shape, mark or drawing tool (AnnotationInput)
};

struct DragState {
  DragKind kind = DragKind::None;
  int region = -1;     // where the button went down; -1 while it is up
  int index = -1;      // column, row, or the row of a change point or end
  int edge = -1;       // the grabbed change point
  int lastValidX = 0;  // where a change-point drag last kept its limits
  bool changed = false;       // the chart changed: the release commits it
  bool viewScrolled = false;  // only the view moved: the release ends with CommitView
};

class ChartInput;

// The places in the order of tries of a waveform-area press that belong to
// the annotations.
enum class AnnotationStage {
  Objects,   // cursor label lines, ends, turnaround marks, cursor placing, shape sides and shapes
  DrawTool,  // the armed shape tool or the shape selection's rubber band
  Mark,      // a mark under the pointer (also a press in the ruler band)
};

enum class PressResult {
  NotHandled,  // try the next thing
  Consumed,    // the press is used up; nothing is dragged
  Drag,        // a drag of the annotations' own starts
};

struct AnnotationRelease {
  bool drewShape = false;  // a new shape was finished; its editor was opened
  bool changed = false;    // the chart changed
  // The editor opened on release committed the whole action (the drawn
  // shape with what was typed into it): the release commits nothing more.
  bool committed = false;
};

// Cursors, shapes, marks and the drawing tools take part in the input here.
// Every answer defaults to "not mine", so the chart works without them.
class AnnotationInput {
 public:
  virtual ~AnnotationInput() = default;
  // A left press at `stage` of the order of tries (region kRegionWaveform),
  // or in the ruler band (region kRegionRuler, stage Mark), where it also
  // drops the shape selection.
  virtual PressResult TryPress(ChartInput&, int /*region*/, AnnotationStage, const PointerEvent&) {
    return PressResult::NotHandled;
  }
  // A mark lies under the pointer: it goes before a change point.
  virtual bool MarkAt(const CPlsDoc&, int /*x*/, int /*y*/) const { return false; }
  // A move of the drag TryPress started; true when the chart changed.
  virtual bool Drag(ChartInput&, const PointerEvent&) { return false; }
  // That drag is over without a release: the chart changed under it.
  virtual void AbandonDrag(ChartInput&) {}
  // The chart's content was replaced or committed by another door than the
  // annotations' own (undo, redo, a command): what they keep by index that
  // was never committed (a pending cursor) is gone with it.
  virtual void ContentChanged(ChartInput&) {}
  // The button came up after that drag (shapes are finished here).
  virtual AnnotationRelease Release(ChartInput&, const PointerEvent&) { return {}; }
  // A move with no button down (a pending cursor follows it); true when
  // handled, the pointer shape included.
  virtual bool Hover(ChartInput&, const PointerEvent&) { return false; }
  // A double-click that opens an annotation's settings or editor.
  virtual bool DoubleClick(ChartInput&, int /*region*/, const PointerEvent&) { return false; }
  // A right-button release (an open text editor takes it).
  virtual bool RightUp(ChartInput&, const PointerEvent&) { return false; }
  // The pointer shape over an annotation, or -1. Asked twice over the
  // waveform area: before the change points (an open text editor, a mark's
  // label) and after them (cursor ends and label lines, shape sides).
  virtual int PointerShape(const ChartInput&, int /*region*/, bool /*beforeChangePoints*/, int /*x*/, int /*y*/) const {
    return -1;
  }
  // A change-point drag: adds the change points that width-keeping cursors
  // link to those in `moved`, until the set no longer grows.
  virtual void LinkChangePoints(const CPlsDoc&, std::vector<EdgeRef>& /*moved*/) const {}
};

// ---- The controller ------------------------------------------------------------------

// Milliseconds within which a second press of a button key is a double-click.
inline constexpr int64_t kKeyDoubleClickMs = 500;
// How near the pointer must be to grab a change point or a waveform's end.
inline constexpr int kGrabReach = 3;

// The controller watches the document it shows: a change of the chart that
// it did not make itself (undo, redo, a command run from the keyboard while
// the button is held) ends a drag in progress, which keeps rows, change
// points and annotations by index.
class ChartInput : private DocumentObserver {
 public:
  ChartInput(CPlsDoc& doc, ChartInputHost& host);
  ~ChartInput() override;
  ChartInput(const ChartInput&) = delete;
  ChartInput& operator=(const ChartInput&) = delete;

  // Shows another document: nothing of the old one stays selected or grabbed.
  // The old document must still exist (the controller stops watching it).
  void SetDocument(CPlsDoc& doc);
  void SetAnnotations(AnnotationInput* annotations) { annotations_ = annotations; }

  CPlsDoc& doc() { return *doc_; }
  const CPlsDoc& doc() const { return *doc_; }
  ChartInputHost& host() { return host_; }

  // ---- Events ----
  void LeftDown(const PointerEvent& e);
  // Every move over the view; drags while the button (or its key) is down.
  void Move(const PointerEvent& e);
  void LeftUp(const PointerEvent& e);
  void DoubleClick(const PointerEvent& e);
  void RightUp(const PointerEvent& e);
  // True when the key belongs to the chart window.
  bool KeyDown(const KeyEvent& e);
  bool KeyUp(const KeyEvent& e);

  // ---- Modes ----
  const InputModes& modes() const { return modes_; }
  InputModes& modes() { return modes_; }
  // Sets the move mode, drops the selection and tells the status bar.
  void SetMoveMode(bool on);
  void ToggleMoveMode() { SetMoveMode(!modes_.moveMode); }
  void ToggleFollowMode() { modes_.followMode = !modes_.followMode; }

  // ---- Selection ----
  Selection& selection() { return selection_; }
  const Selection& selection() const { return selection_; }
  // Drops the selection; false when there was none.
  bool ClearSelection();

  // ---- Tracking pointer ----
  const TrackingPointer& tracking() const { return tracking_; }
  // Moves the tracking line to the pointer at (x, y): x is held to the
  // waveform area and snapped.
  void Track(int x, int y);
  // Again at the last point (the layout changed under it).
  void Retrack() { Track(tracking_.clientX, tracking_.clientY); }
  void SetTrackingFrozen(bool frozen) { tracking_.frozen = frozen; }
  bool TrackingFrozen() const { return tracking_.frozen; }

  // ---- Drag ----
  const DragState& drag() const { return drag_; }
  bool ButtonDown() const { return drag_.region != -1; }
  // The button is held on something that the drag changes in the chart (not
  // only the selection); the release commits it.
  bool DraggingChart() const { return drag_.kind != DragKind::None && drag_.kind != DragKind::Selection; }
  // The window lost the focus while a button key was held: its release will
  // not come, so the press ends here, at the last pointer position.
  void ReleaseButtonKey();
  // The pointer shape with no button down.
  int PointerShapeAt(int x, int y) const;
  // A command is about to change the chart while the button is held: a drag
  // that changes the chart ends here, what it had moved goes back to the
  // last commit, and its release does nothing. A selection being dragged
  // goes on. True when a drag was ended.
  bool CancelDrag();

  // ---- Pieces, for the annotations and the tests ----
  // ChartRegion within the client area, -1 outside it.
  int RegionAt(int x, int y) const;
  // The change point a press at (x, y) grabs in move mode, if any.
  std::optional<EdgeRef> ChangePointAt(int x, int y) const;
  // The snapped time at x made absolute (x held to the waveform area).
  double SnappedTimeAt(int x) const;

 private:
  void PressColumns(const PointerEvent& e, int region);
  void PressRuler(const PointerEvent& e);
  void PressWaveform(const PointerEvent& e);
  bool TryAnnotations(AnnotationStage stage, int region, const PointerEvent& e);
  bool ExtendWaveformAt(const PointerEvent& e);
  bool GrabWaveformEnd(const PointerEvent& e);
  void StartSelectionAt(int region, const PointerEvent& e);

  void DocumentChanged() override;
  // Ends a drag that changes the chart, without a commit; `revert` takes
  // back what it had changed.
  bool EndChartDrag(bool revert);
  bool DraggedRowValid() const;
  bool DraggedChangePointValid() const;

  void DragTo(const PointerEvent& e);
  void DragSelection(const PointerEvent& e);
  bool ScrollBeyondEdges(const PointerEvent& e);
  void DragChangePoint(const PointerEvent& e);
  bool WithinChangePointLimits(double t) const;
  int LastValidPixel(int x) const;
  void DragWaveformEnd(const PointerEvent& e);

  void DoubleClickColumns(const PointerEvent& e, int region);
  void DoubleClickWaveform(const PointerEvent& e);

  bool MovePointerKey(const KeyEvent& e);
  bool ScrollKey(const KeyEvent& e);
  void ButtonKeyDown(const KeyEvent& e);
  void ButtonKeyUp(const KeyEvent& e);

  bool RightClickInsideSelection(int region, int row, double t) const;
  // A modal dialog opened during the press takes its release.
  void EndPressForDialog();
  void RefreshEdgeSnap(int x, int y);
  int ChangePointShape() const;
  void SelectionChanged();
  double RightEdgeTime() const;

  CPlsDoc* doc_;
  ChartInputHost& host_;
  AnnotationInput* annotations_ = nullptr;
  InputModes modes_;
  Selection selection_;
  TrackingPointer tracking_;
  DragState drag_;
  // The document's content revision this controller has seen.
  uint64_t seenRevision_ = 0;
  // The release that follows a double-click does not finish the selection.
  bool releaseEndsDoubleClick_ = false;
  // The button keys: down now, and when and where they last came up.
  bool buttonKeyDown_ = false;
  bool buttonKeyDoubleClicked_ = false;
  std::optional<int64_t> lastKeyUpMs_;
  int lastKeyUpX_ = 0, lastKeyUpY_ = 0;
};

// ---- Operations the input uses ------------------------------------------------------------

// Continues a waveform's last value up to absolute time t: its end marker
// moves there (a row of one change point gets a copy of it at t). False when
// t is not after the last change point.
bool ExtendWaveform(CSignal& row, double t);

// The change point of `row` a press at x grabs: of the two change points
// around the time at x the nearer in x (the right one on a tie), when it is
// less than kGrabReach pixels away. -1 for none.
int GrabbableChangePoint(const CPlsDoc& doc, const CSignal& row, int x);

// Moves the change points in `moved` (and with followMode every later one of
// their rows) by d, held so that none comes nearer than one pixel's time to a
// neighbour that stays (with followMode only the earlier neighbour counts) and
// none goes before absolute time 0. Cursor ends at the moved change points
// follow. Gives the shift made (0 when nothing moved).
double MoveChangePoints(CPlsDoc& doc, const std::vector<EdgeRef>& moved, double d, bool followMode);

// Whether the "論理値" menus offer a value: the quad values only while the
// view has them switched on.
bool LogicMenuOffersValue(int value, bool quadValues);

}  // namespace pulsor
