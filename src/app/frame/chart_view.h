#pragma once
// The chart window's view: shows one document, keeps the scroll bars, the
// zoom keys and the wheel, and hands the mouse and the keys to the input
// controller of view/input/chart_input.h, which does the selecting, dragging,
// extending and double-click editing. The view answers the controller: it
// moves the mouse pointer, shows the pointer pictures, opens the context menus
// of the four regions and the dialogs, and runs the window's timers. The
// commands of the time axis, the grids, the hidden ranges, the row and column
// sizes and the editing modes run here, with their dialogs.

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QMenu>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "app/frame/text_measure.h"
#include "document/config.h"
#include "document/document.h"
#include "view/annotations/annotation_input.h"
#include "view/input/chart_input.h"
#include "view/draw/draw.h"
#include "view/edit/edit_commands.h"
#include "view/edit/shape_selection_style.h"
#include "view/geometry.h"
#include "view/input/selection.h"

namespace pulsor {

// A context menu being filled: each item keeps its command, which runs once
// the menu has closed, so the command's dialogs never open above the menu.
class ChartContextMenu {
 public:
  explicit ChartContextMenu(QWidget* parent);
  QMenu& menu() { return menu_; }
  // An item of `into` (the menu itself or one of its submenus); `name` is
  // its object name.
  QAction* Add(QMenu* into, const char* text, const char* name, std::function<void()> command);
  QMenu* AddMenu(QMenu* into, const char* text, const char* name);
  // The command of the item chosen, if any.
  std::function<void()> TakeChosen() { return std::move(chosen_); }

 private:
  QMenu menu_;
  std::function<void()> chosen_;
};

class CPlsView : public QAbstractScrollArea, public DocumentObserver, private ChartInputHost {
  Q_OBJECT

 public:
  explicit CPlsView(std::shared_ptr<CPlsDoc> doc, QWidget* parent = nullptr);
  ~CPlsView() override;

  CPlsDoc& doc() { return *doc_; }
  const CPlsDoc& doc() const { return *doc_; }
  const std::shared_ptr<CPlsDoc>& sharedDoc() const { return doc_; }
  // Shows another document from now on (an import reads into a document of
  // its own and hands it over when it is complete).
  void SetDocument(std::shared_ptr<CPlsDoc> doc);

  void DocumentChanged() override;

  // The application's settings: the editing modes this view starts with
  // (move mode, follow mode, erase and paste modes), the values a
  // double-click may set, and where the move mode toggled last is kept for
  // the views made later. Without them the view starts with the defaults.
  void UseSettings(AppSettings* settings);
  // Asked when a double-click steps a bus value.
  void SetBusValuePrompt(BusValuePrompt* prompt) { busPrompt_ = prompt; }
  // Cursors, shapes and marks join the mouse input here.
  void SetAnnotations(AnnotationInput* annotations) { input_.SetAnnotations(annotations); }
  // The window's own cursors, shapes, marks and tools, their dialogs opened
  // over this view on the chart it shows; the shape-selection tool is the
  // program's `shared` one (may be none).
  void UseAnnotations(SharedShapeTool* shared);
  // Those annotations; none before UseAnnotations.
  ChartAnnotations* annotations() { return annotations_.get(); }
  const ChartAnnotations* annotations() const { return annotations_.get(); }
  // The tracking pointer as a command uses it: its x and time, or the left
  // edge of the waveform area when the pointer has not been over the view.
  double CommandTrackingX() const;
  double CommandTrackingOffset() const;
  // Puts the mouse pointer back where the context menu was opened, when the
  // command came from that menu.
  void RestorePointer();
  // A job that runs once the window is on screen: 100 ms after the first
  // paint, with the periodic tracking timer stopped while it runs (the
  // new-chart dialog, an import that made the chart).
  void SetPendingJob(std::function<void()> job);
  bool HasPendingJob() const { return static_cast<bool>(pendingJob_); }

  ChartInput& input() { return input_; }
  const ChartInput& input() const { return input_; }
  // The pointer picture shown now (a kPointer... number).
  int pointerShape() const { return pointerShape_; }

  // The editing modes, for the menus' check marks.
  bool moveMode() const { return input_.modes().moveMode; }
  bool followMode() const { return input_.modes().followMode; }
  // Whether the "論理値" menus of this view offer the quad values.
  bool quadValues() const { return input_.modes().quadValues; }
  void SetQuadValues(bool on) { input_.modes().quadValues = on; }
  // Takes the "四値1" and "四値2" items out of a "論理値" menu unless the
  // view offers the quad values.
  static void ApplyQuadValueRule(QMenu* logicMenu, bool quadValues);

  // Whole rows are selected (what the row commands work on).
  bool HasRowSelection() const;
  // A time range of some width is selected (what zooming onto the selection
  // and hiding it work on).
  bool HasTimeSelection() const;
  const Selection& selection() const { return input_.selection(); }

  // The tracking pointer: the x of its line (none before the pointer was
  // first over the view) and the snapped time it reads, relative to the
  // origin.
  std::optional<double> trackingX() const { return input_.tracking().x; }
  double trackingOffset() const { return input_.tracking().offset; }

  // The time at the right edge of the view (absolute), where clocks reach.
  double RightEdgeTime() const;

  // The edit commands' context: this view's chart, selection and modes, and
  // "here" at the tracking pointer (where the context menu was opened, or
  // where the mouse was last seen over the chart).
  EditCommandContext EditContext();
  // Runs an edit command with that context; afterwards the status bar and
  // the command states follow. Gives what the command gave.
  bool RunEdit(const std::function<bool(EditCommandContext&)>& command);
  // Asks an enabling rule of an edit command.
  bool CanEdit(const std::function<bool(const EditCommandContext&)>& rule);
  // Paste at the mouse (the accelerator), or at the point where the context
  // menu was opened (its item).
  void PasteCommand();
  // The bus increment the value commands and waveform extension use.
  int64_t busIncrement() const { return input_.modes().busIncrement; }
  void SetBusIncrement(int64_t increment) { input_.modes().busIncrement = increment; }
  // The erase and paste modes; setting them refreshes the status bar.
  int eraseMode() const { return input_.modes().eraseMode; }
  int pasteMode() const { return input_.modes().pasteMode; }
  void SetEditModes(int eraseMode, int pasteMode);
  // Runs `dialog` with the tracking pointer frozen, as every modal dialog of
  // the view does.
  void WithTrackingFrozen(const std::function<void()>& dialog) {
    FreezeTracking freeze(*this);
    dialog();
  }
  // The application's settings given to UseSettings, or none.
  AppSettings* appSettings() const { return settings_; }
  // Whether the last command came from the context menu.
  bool fromContextMenu() const { return fromContextMenu_; }

 public Q_SLOTS:
  // Commands of the chart window. The zoom of the menu keeps the left edge;
  // the jumps and the origin act at the tracking pointer.
  void ZoomInCommand();
  void ZoomOutCommand();
  void FitChartCommand();
  // Zooms onto the selected time range.
  void FitSelectionCommand();
  void ResetOriginCommand();
  void JumpToOriginCommand();
  void JumpToTimeCommand();
  void JumpRelativeCommand();
  void ToggleGridShowCommand();
  void ToggleGridSnapCommand();
  void ToggleEdgeSnapCommand();
  void GridWidthCommand();
  void GridExpertCommand();
  void AddHiddenRangeCommand();
  // Hides the selected time range and drops the selection.
  void HideSelectedRangeCommand();
  void HiddenRangeSettingsCommand();
  void ClearHiddenRangesCommand();
  void HideRowsCommand();
  void ShowAllHiddenRowsCommand();
  void AutoRowHeightCommand();
  void AutoColumnWidthCommand();
  // "移動ﾓｰﾄﾞ": toggles the move mode, drops the selection and tells the
  // status bar; views made later start with the mode toggled last.
  void ToggleMoveModeCommand();
  // "変化点ﾄﾞﾗｯｸﾞ時に後方自動追従": for this view only.
  void ToggleFollowModeCommand();
  void ClearSelection();

 Q_SIGNALS:
  // The edit-mode pane: the erase mode and the paste mode.
  void editModeChanged(const QString& text);
  // A message for the main frame: code and value as view/input/chart_input.h
  // lists them (the annotation bars, the read-outs, the move mode).
  void frameMessage(int code, double value);
  // The selection was made, changed or dropped (commands that need one are
  // enabled by it).
  void selectionChanged();
  // What the commands work on may have changed: the selection, the shapes
  // selected, the armed tools, the copy area or the chart. The commands'
  // states follow at once, so a shortcut pressed right after a copy, a click
  // or an undo already finds its command enabled.
  void commandStatesChanged();
  // A double-click asked for the settings of row `row`, or for the dialog
  // that adds a row at `index`. The tracking pointer is frozen while the
  // receiver runs the dialog; the dialog commits what it changes.
  void rowSettingsRequested(int row);
  void addRowRequested(int index);
  // The chart is repainted while something may be changing without a
  // commit yet (a drag of a cursor end or of a change point holding one):
  // windows that show measurements of the chart follow it live.
  void redrawn();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

  // The context menus of the four regions, one function each; the edit
  // commands join them here.
  void FillWaveformMenu(ChartContextMenu& menu);
  void FillColumnMenu(ChartContextMenu& menu);
  void FillCornerMenu(ChartContextMenu& menu);
  void FillRulerMenu(ChartContextMenu& menu);

 private:
  // Freezes the tracking pointer while a modal dialog of the view is open.
  class FreezeTracking {
   public:
    explicit FreezeTracking(CPlsView& view) : view_(view), was_(view.input_.TrackingFrozen()) {
      view.input_.SetTrackingFrozen(true);
    }
    ~FreezeTracking() { view_.input_.SetTrackingFrozen(was_); }
    FreezeTracking(const FreezeTracking&) = delete;
    FreezeTracking& operator=(const FreezeTracking&) = delete;

   private:
    CPlsView& view_;
    bool was_;
  };

  // The bus-value prompt with the tracking pointer frozen while it asks.
  class FrozenPrompt : public BusValuePrompt {
   public:
    explicit FrozenPrompt(CPlsView& view) : view_(view) {}
    std::optional<std::string> AskBusValue(const CSignal& row, std::string_view current) override;

   private:
    CPlsView& view_;
  };

  // ChartInputHost: what the input controller asks of the window.
  void MovePointer(int x, int y) override;
  void SetPointerShape(int shape) override;
  void Redraw() override;
  void SelectionChanged() override;
  void ViewScrolled() override;
  void CommitChange() override;
  void CommitView() override;
  void OpenRowSettings(int row) override;
  void OpenAddRow(int index) override;
  void OpenContextMenu(int region, int x, int y) override;
  void StatusMessage(int code, double value) override;
  BusValuePrompt* BusPrompt() override;
  std::array<bool, LOGIC_VALUE_COUNT> DoubleClickValues() override;
  TextMeasure& Measure() override { return measure_; }

  // After anything that may change what the commands work on.
  void EditStateChanged();
  // Presses, releases and the button keys may select shapes without any
  // other news: the commands hear of it only when the selection changed.
  void AfterShapeInput();
  // A shape that joined the shape selection lends the current style its
  // look, and the bars show it. Gives whether the shape selection changed.
  bool FollowShapeSelection();

  void OnHorizontalAction(int action);
  void OnVerticalAction(int action);
  void RefreshScrollBars();
  // After a change of zoom, scroll, origin, hidden ranges or columns: clocks
  // follow the view.
  void AfterViewChange(bool undoable);
  QPoint MousePosition() const;
  PointerEvent ToPointerEvent(const QMouseEvent* event) const;
  std::optional<KeyEvent> ToKeyEvent(const QKeyEvent* event) const;

  // Timers: the tracking line follows the pointer and the zoom is watched
  // every 200 ms; one repaint a second after the pointer came back from the
  // frame; the pending job.
  void OnTrackingTimer();
  void RunPendingJob();

  void JumpAndShow(double target);

  // Context menus.
  void ShowContextMenu(int region, QPoint client);
  void AddZoomItems(ChartContextMenu& menu);
  void AddOriginItems(ChartContextMenu& menu);
  void AddJumpMenu(ChartContextMenu& menu);
  void AddGridMenu(ChartContextMenu& menu);
  void AddHiddenRangeMenu(ChartContextMenu& menu);
  void AddRowItems(ChartContextMenu& menu);
  void AddModeItems(ChartContextMenu& menu);
  void ZoomAboutTrackingCommand(bool in);
  void SetOriginHereCommand();

  void ApplyRowHeights(const std::vector<RowHeightChange>& changes);

  std::shared_ptr<CPlsDoc> doc_;
  ChartInput input_;
  QtTextMeasure measure_;
  FrozenPrompt frozenPrompt_{*this};
  BusValuePrompt* busPrompt_ = nullptr;
  AppSettings* settings_ = nullptr;
  QTimer scrollRefresh_;
  QTimer trackingTimer_;  // 5
  QTimer repaintTimer_;   // 3
  QTimer pendingTimer_;   // 12
  std::function<void()> pendingJob_;
  QElapsedTimer clock_;
  double seenPixelTime_ = 0;
  bool pointerLeftViewport_ = false;
  bool updatingScrollBars_ = false;
  bool fromContextMenu_ = false;
  QPoint menuScreen_;  // where the last context menu was opened
  int pointerShape_ = kPointerIdle;
  std::unique_ptr<AnnotationDialogs> annotationDialogs_;
  std::unique_ptr<ChartAnnotations> annotations_;
  ShapeSelectionWatch shapeSelection_;
};

}  // namespace pulsor
