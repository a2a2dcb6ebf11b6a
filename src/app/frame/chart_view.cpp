/*
 * Ties a chart document to a Qt scroll area. Qt's mouse, key and wheel events become the input
 * controller's events, and the controller calls back through the host methods here. Commands from
 * menus change the time axis or the rows and then commit. Each change ends in CommitChange, an
 * undoable step, or CommitView, a view-only record, often through AfterViewChange, which first
 * extends the clocks to the right edge. Three timers drive the view: one polls the pointer for
 * tracking, one repaints after the pointer re-enters, and one starts a pending job after a paint.
 * Modal dialogs and menus run with tracking frozen.
 */
#include "app/frame/chart_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "app/dialogs/view/annotation_dialogs.h"
#include "app/commands/annotation_menus.h"
#include "app/frame/app_texts.h"
#include "app/commands/edit_command_table.h"
#include "app/dialogs/view/grid_dialogs.h"
#include "app/dialogs/view/hidden_range_dialogs.h"
#include "app/dialogs/view/jump_dialogs.h"
#include "app/frame/pointer_shapes.h"
#include "app/platform/qpainter_surface.h"
#include "model/time_value.h"
#include "view/draw/draw.h"
#include "view/geometry.h"
#include "view/annotations/marks.h"
#include "view/input/read_outs.h"
#include "view/time_axis_entries.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }

// At 200 ms the tracking line and the Log column follow the pointer about five times a second,
// even when no mouse event arrives.
constexpr int kTrackingInterval = 200;   // ms, timer 5
constexpr int kRepaintDelay = 1000;      // ms, timer 3
constexpr int kPendingJobDelay = 100;    // ms, timer 12

// Qt modifiers are folded into the controller's flag bits; any others, such as Meta, are dropped.
unsigned ModifiersOf(Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if (modifiers & Qt::ShiftModifier) flags |= kModShift;
  if (modifiers & Qt::ControlModifier) flags |= kModCtrl;
  if (modifiers & Qt::AltModifier) flags |= kModAlt;
  return flags;
}

// Only keys the controller acts on get their own value. Every other key maps to Other, which
// ToKeyEvent turns into no event.
InputKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_Left: return InputKey::Left;
    case Qt::Key_Right: return InputKey::Right;
    case Qt::Key_Up: return InputKey::Up;
    case Qt::Key_Down: return InputKey::Down;
    case Qt::Key_X: return InputKey::X;
    case Qt::Key_Z: return InputKey::Z;
    case Qt::Key_F11: return InputKey::F11;
    default: return InputKey::Other;
  }
}

}  // namespace

// ---- Context menus ---------------------------------------------------------------------

ChartContextMenu::ChartContextMenu(QWidget* parent) : menu_(parent) { menu_.setObjectName("chartContextMenu"); }

// The action only records its command in chosen_, and ShowContextMenu runs it after the menu has
// closed. The connection's context is `into`, so it goes away with that menu.
QAction* ChartContextMenu::Add(QMenu* into, const char* text, const char* name, std::function<void()> command) {
  QAction* action = into->addAction(Text(text));
  action->setObjectName(name);
  QObject::connect(action, &QAction::triggered, into, [this, command = std::move(command)] { chosen_ = command; });
  return action;
}

QMenu* ChartContextMenu::AddMenu(QMenu* into, const char* text, const char* name) {
  QMenu* submenu = into->addMenu(Text(text));
  submenu->setObjectName(name);
  return submenu;
}

// ---- The view ----------------------------------------------------------------------------

CPlsView::CPlsView(std::shared_ptr<CPlsDoc> doc, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(std::move(doc)), input_(*doc_, *this) {
  // Both bars stay visible all the time, so the viewport's size does not change as the chart's
  // extent changes.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Mouse tracking delivers moves with no button held, so Move reaches the controller while the
  // pointer just hovers.
  viewport()->setMouseTracking(true);
  // Qt does not clear the viewport before paintEvent, so Draw covers it.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The context menu opens when the right button comes up, so every right
  // button event must reach the mouse handlers.
  viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  // The destructor and SetDocument remove this observer again.
  doc_->AddObserver(this);
  shapeSelection_.Reset(*doc_);
  // clock_ stamps key events with elapsed milliseconds for the controller.
  clock_.start();

  // actionTriggered comes only from user actions on the bar, so the values RefreshScrollBars sets
  // do not come back as scrolls.
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &CPlsView::OnHorizontalAction);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CPlsView::OnVerticalAction);
  // The scroll bars follow the document even when another view changed it.
  scrollRefresh_.setInterval(500);
  // A poll every 500 ms picks up changes made through another view of the same document.
  connect(&scrollRefresh_, &QTimer::timeout, this, &CPlsView::RefreshScrollBars);
  scrollRefresh_.start();

  trackingTimer_.setInterval(kTrackingInterval);
  connect(&trackingTimer_, &QTimer::timeout, this, &CPlsView::OnTrackingTimer);
  repaintTimer_.setSingleShot(true);
  repaintTimer_.setInterval(kRepaintDelay);
  // Restarting this single-shot timer before it fires pushes the repaint back.
  connect(&repaintTimer_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
  pendingTimer_.setSingleShot(true);
  pendingTimer_.setInterval(kPendingJobDelay);
  connect(&pendingTimer_, &QTimer::timeout, this, &CPlsView::RunPendingJob);
}

CPlsView::~CPlsView() { doc_->RemoveObserver(this); }

void CPlsView::SetDocument(std::shared_ptr<CPlsDoc> doc) {
  // The input controller leaves the old chart in SetDocument below: it must
  // still be there then, though this view may have held it last.
  const std::shared_ptr<CPlsDoc> previous = doc_;
  // The observer moves to the new chart before the controller switches, so notifications from the
  // new chart reach this view.
  doc_->RemoveObserver(this);
  doc_ = std::move(doc);
  doc_->AddObserver(this);
  // Nothing of the old chart's rows may stay selected or grabbed.
  if (annotations_) annotations_->tools().ClearPendingCursor();
  input_.SetDocument(*doc_);
  shapeSelection_.Reset(*doc_);
  // The bars show the current style of the chart shown now.
  StatusMessage(kStatusColorBar, 0);
  StatusMessage(kStatusLineBar, 0);
  // The new chart takes this viewport's size before anything is redrawn.
  SetViewSize(*doc_, viewport()->width(), viewport()->height());
  // DocumentChanged then trims the selection to the new chart's rows, retracks and refreshes the
  // bars.
  DocumentChanged();
  SelectionChanged();
}

void CPlsView::DocumentChanged() {
  // Undo can take rows away under the selection.
  const bool hadSelection = !input_.selection().Empty();
  KeepSelectionInRows(input_.selection(), *doc_);
  // Only a selection that this trimming emptied is reported; one that was empty already raises no
  // signal.
  if (hadSelection && input_.selection().Empty()) {
    StatusMessage(kStatusSelection, 0);
    Q_EMIT selectionChanged();
  }
  // The same pointer position may read another time now.
  if (input_.tracking().x) input_.Retrack();
  RefreshScrollBars();
  viewport()->update();
  EditStateChanged();
}

void CPlsView::UseSettings(AppSettings* settings) {
  settings_ = settings;
  // A null settings pointer leaves the modes as they are and makes DoubleClickValues fall back to
  // the host default.
  if (!settings_) return;
  InputModes& modes = input_.modes();
  const IniSettings& ini = settings_->ini;
  modes.moveMode = ini.moveMode != 0;
  modes.followMode = ini.edgeMoveInfinite != 0;
  // Stored modes are clamped to the known ranges: an ini erase mode of 7 becomes 4, and a paste
  // mode of -1 becomes 0.
  modes.eraseMode = std::clamp(ini.eraseWaveMode, 0, 4);
  modes.pasteMode = std::clamp(ini.pasteMode, 0, 1);
  StatusMessage(kStatusMoveMode, modes.moveMode ? 1 : 0);
}

namespace {

// The annotations' dialogs, with the tracking pointer frozen while one is
// open.
class FrozenAnnotationDialogs : public AnnotationDialogs {
 public:
  FrozenAnnotationDialogs(CPlsView& view, std::unique_ptr<AnnotationDialogs> dialogs)
      : view_(view), dialogs_(std::move(dialogs)) {}
  // Each call runs the wrapped dialog inside WithTrackingFrozen, so the tracking line stays where
  // it is while the dialog is open. OpenTextBox passes the wrapped result back out through the
  // captured flag.
  bool OpenTextBox(int comment) override {
    bool committed = false;
    view_.WithTrackingFrozen([&] { committed = dialogs_->OpenTextBox(comment); });
    return committed;
  }
  void OpenCursorSettings(int cursor, int x, int y) override {
    view_.WithTrackingFrozen([&] { dialogs_->OpenCursorSettings(cursor, x, y); });
  }
  void OpenTurnaroundSettings(int cursor, int x, int y) override {
    view_.WithTrackingFrozen([&] { dialogs_->OpenTurnaroundSettings(cursor, x, y); });
  }
  void OpenMarkSettings(int mark) override {
    view_.WithTrackingFrozen([&] { dialogs_->OpenMarkSettings(mark); });
  }

 private:
  CPlsView& view_;
  std::unique_ptr<AnnotationDialogs> dialogs_;
};

}  // namespace

void CPlsView::UseAnnotations(SharedShapeTool* shared) {
  // The positions the dialogs are given are the viewport's; they ask for
  // the chart each time, as SetDocument may bring another.
  annotationDialogs_ = std::make_unique<FrozenAnnotationDialogs>(
      *this, MakeAnnotationDialogs(
                 viewport(), [this]() -> CPlsDoc& { return *doc_; }, [this] { return followMode(); }));
  // annotations_ keeps a plain pointer to annotationDialogs_, which this view also owns. input_
  // likewise gets annotations_ as a plain pointer, so the members must outlive those uses.
  annotations_ = std::make_unique<ChartAnnotations>(measure_, shared, annotationDialogs_.get());
  input_.SetAnnotations(annotations_.get());
}

// The time at the viewport's right edge. It is the bound given to ExtendClocks and, as
// viewRightTime, to edit commands.
double CPlsView::RightEdgeTime() const { return XToTime(*doc_, doc_->viewWidth); }

EditCommandContext CPlsView::EditContext() {
  EditCommandContext ctx(*doc_, input_.selection());
  // here is set only while the pointer is tracked, from its client position.
  if (input_.tracking().x) ctx.here = HereAt(*doc_, input_.tracking().clientX, input_.tracking().clientY);
  ctx.eraseMode = input_.modes().eraseMode;
  ctx.pasteMode = input_.modes().pasteMode;
  ctx.busIncrement = input_.modes().busIncrement;
  ctx.prompt = BusPrompt();
  ctx.viewRightTime = RightEdgeTime();
  ctx.measure = &measure_;
  return ctx;
}

bool CPlsView::RunEdit(const std::function<bool(EditCommandContext&)>& command) {
  // A command reached by the keyboard while the mouse drags: the drag's
  // unfinished moves go back first, so the command's step holds only the
  // command.
  input_.CancelDrag();
  // The selection is copied, so any change the command makes can be found by comparing it field by
  // field afterwards.
  const Selection before = input_.selection();
  EditCommandContext ctx = EditContext();
  const bool changed = command(ctx);
  const Selection& after = input_.selection();
  // Example: a command that only moves time2 still counts as a change, so the status width is
  // updated and selectionChanged is emitted.
  if (after.kind != before.kind || after.row1 != before.row1 || after.row2 != before.row2 ||
      after.time1 != before.time1 || after.time2 != before.time2 || after.allRows != before.allRows) {
    StatusMessage(kStatusSelection, after.Width());
    Q_EMIT selectionChanged();
  }
  if (input_.tracking().x) input_.Retrack();
  RefreshScrollBars();
  viewport()->update();
  // The command may have filled the copy area or armed a tool.
  EditStateChanged();
  return changed;
}

bool CPlsView::CanEdit(const std::function<bool(const EditCommandContext&)>& rule) {
  // A fresh context is built on each call, so enable rules see the current selection and modes.
  return rule(EditContext());
}

void CPlsView::PasteCommand() {
  // From a context menu the paste goes to the tracked position, which stayed frozen while the menu
  // was open, and not to where the cursor stands now.
  const QPoint at = fromContextMenu_ ? QPoint(input_.tracking().clientX, input_.tracking().clientY) : MousePosition();
  RunEdit([this, at](EditCommandContext& ctx) { return Paste(ctx, HereAt(*doc_, at.x(), at.y())); });
}

void CPlsView::SetEditModes(int eraseMode, int pasteMode) {
  input_.modes().eraseMode = std::clamp(eraseMode, 0, 4);
  input_.modes().pasteMode = std::clamp(pasteMode, 0, 1);
  // The refresh code makes StatusMessage announce the edit modes again.
  StatusMessage(kStatusRefresh, 0);
}

void CPlsView::AfterViewChange(bool undoable) {
  // Clocks are extended first, so the state that gets committed already covers the new right edge.
  doc_->ExtendClocks(RightEdgeTime());
  // A zoom while a drag is changing the chart is recorded by the drag's
  // release, so the drag goes on and its unfinished moves are not taken
  // into a step of the zoom's own.
  if (undoable && !input_.DraggingChart()) {
    doc_->CommitChange();
  } else {
    doc_->CommitView();
  }
}

// ---- What the input controller asks of the window ---------------------------------------

void CPlsView::MovePointer(int x, int y) { QCursor::setPos(viewport()->mapToGlobal(QPoint(x, y))); }

void CPlsView::SetPointerShape(int shape) {
  // An unchanged shape is skipped, so repeated moves do not reset the cursor. The idle shape
  // restores the viewport's default cursor.
  if (shape == pointerShape_) return;
  pointerShape_ = shape;
  if (shape == kPointerIdle) {
    viewport()->unsetCursor();
  } else {
    viewport()->setCursor(PointerCursor(shape));
  }
}

void CPlsView::Redraw() {
  viewport()->update();
  Q_EMIT redrawn();
}

void CPlsView::SelectionChanged() {
  viewport()->update();
  Q_EMIT selectionChanged();
  EditStateChanged();
}

void CPlsView::ViewScrolled() {
  RefreshScrollBars();
  viewport()->update();
}

void CPlsView::CommitChange() { doc_->CommitChange(); }

void CPlsView::CommitView() { doc_->CommitView(); }

void CPlsView::OpenRowSettings(int row) {
  // Tracking stays frozen for this scope; a handler connected directly runs within it.
  FreezeTracking freeze(*this);
  Q_EMIT rowSettingsRequested(row);
}

void CPlsView::OpenAddRow(int index) {
  FreezeTracking freeze(*this);
  Q_EMIT addRowRequested(index);
}

void CPlsView::OpenContextMenu(int region, int x, int y) { ShowContextMenu(region, QPoint(x, y)); }

void CPlsView::StatusMessage(int code, double value) {
  // Selection and refresh codes also announce the erase and paste read-out again before the frame
  // gets the code itself.
  if (code == kStatusSelection || code == kStatusRefresh) {
    Q_EMIT editModeChanged(
        QString::fromStdString(EditModeReadOut(input_.modes().eraseMode, input_.modes().pasteMode)));
  }
  Q_EMIT frameMessage(code, value);
}

std::optional<std::string> CPlsView::FrozenPrompt::AskBusValue(const CSignal& row, std::string_view current) {
  // The real prompt runs with tracking frozen. BusPrompt hands out this wrapper only when a real
  // prompt is set, and null otherwise.
  FreezeTracking freeze(view_);
  return view_.busPrompt_->AskBusValue(row, current);
}

BusValuePrompt* CPlsView::BusPrompt() { return busPrompt_ ? &frozenPrompt_ : nullptr; }

std::array<bool, LOGIC_VALUE_COUNT> CPlsView::DoubleClickValues() {
  if (!settings_) return ChartInputHost::DoubleClickValues();
  std::array<bool, LOGIC_VALUE_COUNT> values{};
  // At most LOGIC_VALUE_COUNT entries are copied, and a shorter ini list leaves the rest false:
  // two stored entries set only values[0] and values[1].
  for (size_t i = 0; i < values.size() && i < settings_->ini.doubleClickValues.size(); ++i) {
    values[i] = settings_->ini.doubleClickValues[i] != 0;
  }
  return values;
}

// ---- Selection and modes ------------------------------------------------------------------

void CPlsView::EditStateChanged() {
  // The shape selection is followed first, so any style it takes is in place before listeners read
  // the command states again.
  FollowShapeSelection();
  Q_EMIT commandStatesChanged();
}

void CPlsView::AfterShapeInput() {
  // After raw input the command states are announced again only when the shape selection actually
  // changed.
  if (FollowShapeSelection()) Q_EMIT commandStatesChanged();
}

bool CPlsView::FollowShapeSelection() {
  int joined = -1;
  // joined stays -1 unless Update names a comment to take the style from. In that case the current
  // style copies it and both style bars refresh.
  if (!shapeSelection_.Update(*doc_, joined)) return false;
  if (joined >= 0) {
    TakeShapeStyle(doc_->currentStyle, doc_->comments[static_cast<size_t>(joined)]);
    StatusMessage(kStatusColorBar, 0);
    StatusMessage(kStatusLineBar, 0);
  }
  return true;
}

// A whole-row selection counts only while the chart has rows.
bool CPlsView::HasRowSelection() const { return selection().IsWholeRows() && !doc_->signals.empty(); }

// A time range of zero width does not count for the fit and hide commands.
bool CPlsView::HasTimeSelection() const { return selection().IsTimeRange() && selection().Width() > 0; }

void CPlsView::ClearSelection() { input_.ClearSelection(); }

void CPlsView::ToggleMoveModeCommand() {
  input_.ToggleMoveMode();
  // The new mode is written back into the settings so it is saved with them.
  if (settings_) settings_->ini.moveMode = moveMode() ? 1 : 0;
}

void CPlsView::ToggleFollowModeCommand() {
  input_.ToggleFollowMode();
  // The pointer shape depends on the follow mode, so it is worked out again at once at the tracked
  // position instead of on the next move.
  SetPointerShape(input_.PointerShapeAt(input_.tracking().clientX, input_.tracking().clientY));
}

void CPlsView::ApplyQuadValueRule(QMenu* logicMenu, bool quadValues) {
  if (!logicMenu) return;
  const QString quad1 = Text(ui::ValueQuad1);
  const QString quad2 = Text(ui::ValueQuad2);
  for (QAction* action : logicMenu->actions()) {
    // Only actions that carry data are value items. Items without data are removed only in
    // two-value mode, and only when they are named by one of the two quad texts.
    const bool valueItem = action->data().isValid() && !LogicMenuOffersValue(action->data().toInt(), quadValues);
    const bool named = action->text() == quad1 || action->text() == quad2;
    if (valueItem || (!quadValues && named)) {
      logicMenu->removeAction(action);
    }
  }
}

// ---- Commands -----------------------------------------------------------------------

void CPlsView::ZoomInCommand() {
  // Zooms are undoable steps; a zoom that changes nothing commits nothing.
  if (ZoomIn(*doc_)) AfterViewChange(true);
}

void CPlsView::ZoomOutCommand() {
  if (ZoomOut(*doc_)) AfterViewChange(true);
}

void CPlsView::ZoomAboutTrackingCommand(bool in) {
  // The zoom is centred on the tracked x, or on the waveform's left edge when nothing is tracked.
  if (ZoomAbout(*doc_, CommandTrackingX(), in)) AfterViewChange(true);
}

void CPlsView::FitChartCommand() {
  if (FitChart(*doc_)) AfterViewChange(true);
}

void CPlsView::FitSelectionCommand() {
  if (!HasTimeSelection()) return;
  // The view is fitted to the selected times, which must span more than zero.
  if (FitSelection(*doc_, selection().time1, selection().time2)) AfterViewChange(true);
}

void CPlsView::SetOriginHereCommand() {
  // Only a real move of the origin extends the clocks and commits. The pointer is put back and the
  // selection cleared either way, and without a move only a repaint follows.
  bool moved = SetOriginHere(doc_->timeAxis, CommandTrackingOffset());
  if (moved) doc_->ExtendClocks(RightEdgeTime());
  RestorePointer();
  ClearSelection();
  if (moved) {
    doc_->CommitChange();
  } else {
    viewport()->update();
  }
}

void CPlsView::ResetOriginCommand() {
  // When the origin was not reset there is nothing to commit, so the view is only repainted.
  if (!ResetOrigin(doc_->timeAxis)) {
    viewport()->update();
    return;
  }
  doc_->ExtendClocks(RightEdgeTime());
  ClearSelection();
  doc_->CommitChange();
}

void CPlsView::JumpAndShow(double target) {
  // A jump is committed as a view change, not as an undo step, and the pointer goes back to where
  // the menu opened.
  bool moved = JumpTo(*doc_, target, CommandTrackingX());
  RestorePointer();
  if (moved) {
    AfterViewChange(false);
  } else {
    viewport()->update();
  }
}

void CPlsView::JumpToOriginCommand() { JumpAndShow(doc_->timeAxis.originTime); }

void CPlsView::JumpToTimeCommand() {
  // The dialog offers the time at the pointer, to be edited into the target.
  CJumpDlg dialog(doc_->timeAxis, QString::fromStdString(FormatTime(CommandTrackingOffset())), this);
  {
    // Tracking is frozen only while exec() runs, so it has resumed before the jump is made.
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  JumpAndShow(dialog.target());
}

void CPlsView::JumpRelativeCommand() {
  // The dialog offers one main grid step as the amount.
  CRelativeJumpDlg dialog(*doc_, CommandTrackingOffset(),
                          QString::fromStdString(FormatTime(doc_->timeAxis.MainGridStep())), this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  JumpAndShow(dialog.target());
}

void CPlsView::ToggleGridShowCommand() {
  // Showing the grid is committed as an undoable change, while the two snap toggles below only
  // repaint.
  ToggleMainGridShow(doc_->timeAxis);
  doc_->CommitChange();
}

void CPlsView::ToggleGridSnapCommand() {
  ToggleMainGridSnap(doc_->timeAxis);
  viewport()->update();
}

void CPlsView::ToggleEdgeSnapCommand() {
  ToggleEdgeSnap(doc_->timeAxis);
  viewport()->update();
}

void CPlsView::GridWidthCommand() {
  // The dialog may change the step in the document itself, so the step is compared before and
  // after: 10 before and 10 after commits nothing.
  const double before = doc_->timeAxis.MainGridStep();
  CGridWidthDlg dialog(*doc_, this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (doc_->timeAxis.MainGridStep() != before) doc_->CommitChange();
  StatusMessage(kStatusSelection, selection().Width());
}

void CPlsView::GridExpertCommand() {
  // The grids are edited as a copy and stored only when the accepted list differs from the
  // document's.
  CGridExpertDlg dialog(doc_->timeAxis.grids, doc_->timeAxis.tickTime / 10, this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (dialog.grids() == doc_->timeAxis.grids) return;
  doc_->timeAxis.grids = dialog.grids();
  doc_->CommitChange();
  StatusMessage(kStatusSelection, selection().Width());
}

void CPlsView::AddHiddenRangeCommand() {
  CHiddenRangeAddDlg dialog(this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  // Only a range that changes the axis is committed.
  if (AddHiddenRange(doc_->timeAxis, dialog.from(), dialog.to())) AfterViewChange(true);
}

void CPlsView::HideSelectedRangeCommand() {
  if (!HasTimeSelection()) return;
  const bool changed = AddHiddenRange(doc_->timeAxis, selection().time1, selection().time2);
  // The selected time is gone from the screen, so nothing of it stays
  // selected, even when it was hidden already.
  ClearSelection();
  if (changed) AfterViewChange(true);
}

void CPlsView::HiddenRangeSettingsCommand() {
  // The dialog edits its own copy of the axis; the document's ranges are replaced only when the
  // accepted list differs.
  CHiddenRangeListDlg dialog(doc_->timeAxis, this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (dialog.ranges() == doc_->timeAxis.hiddenRanges) return;
  doc_->timeAxis.hiddenRanges = dialog.ranges();
  AfterViewChange(true);
}

void CPlsView::ClearHiddenRangesCommand() {
  if (ClearHiddenRanges(doc_->timeAxis)) AfterViewChange(true);
}

void CPlsView::ApplyRowHeights(const std::vector<RowHeightChange>& changes) {
  if (changes.empty()) return;
  // Annotations move with the changed rows before the single commit, so one undo brings back both
  // the rows and the annotations.
  MoveAnnotationsWithRows(*doc_, changes);
  doc_->CommitChange();
}

void CPlsView::HideRowsCommand() {
  // Rows are hidden only when whole rows are selected.
  if (HasRowSelection()) ApplyRowHeights(HideRows(*doc_, selection().row1, selection().row2));
}

void CPlsView::ShowAllHiddenRowsCommand() { ApplyRowHeights(ShowAllHiddenRows(*doc_, measure_)); }

void CPlsView::AutoRowHeightCommand() {
  if (!HasRowSelection()) return;
  ApplyRowHeights(SetAutoRowHeights(*doc_, selection().row1, selection().row2, measure_));
}

void CPlsView::AutoColumnWidthCommand() {
  // All four widths are taken before and after, so a change in any one of them makes one undoable
  // step.
  const std::array<int, kColumnCount> old = {doc_->numberColumnWidth, doc_->nameColumnWidth, doc_->ioColumnWidth,
                                             doc_->logColumnWidth};
  SetAutoColumnWidths(*doc_, measure_);
  const std::array<int, kColumnCount> now = {doc_->numberColumnWidth, doc_->nameColumnWidth, doc_->ioColumnWidth,
                                             doc_->logColumnWidth};
  // Column widths are saved with the chart, so a change is one to undo and
  // to save like any other.
  if (now != old) AfterViewChange(true);
}

// ---- Tracking pointer ---------------------------------------------------------------

double CPlsView::CommandTrackingX() const { return trackingX().value_or(WaveLeft(*doc_)); }

// The offset counterpart of CommandTrackingX: the tracked time relative to the origin, or the
// offset at the waveform's left edge when nothing is tracked.
double CPlsView::CommandTrackingOffset() const {
  return trackingX() ? trackingOffset() : XToOffset(*doc_, WaveLeft(*doc_));
}

void CPlsView::RestorePointer() {
  // Only commands run from a context menu put the cursor back at the screen position where the
  // menu opened.
  if (fromContextMenu_) QCursor::setPos(menuScreen_);
}

// ---- Context menus ---------------------------------------------------------------------

void CPlsView::ShowContextMenu(int region, QPoint client) {
  // The screen position is kept for RestorePointer before the menu runs.
  menuScreen_ = viewport()->mapToGlobal(client);
  ChartContextMenu menu(this);
  switch (region) {
    case kRegionWaveform: FillWaveformMenu(menu); break;
    case kRegionColumns: FillColumnMenu(menu); break;
    case kRegionCorner: FillCornerMenu(menu); break;
    case kRegionRuler: FillRulerMenu(menu); break;
    // Other regions show no menu.
    default: return;
  }
  // A region whose builders added no items shows nothing instead of an empty menu.
  if (menu.menu().isEmpty()) return;
  {
    FreezeTracking freeze(*this);
    menu.menu().exec(menuScreen_);
  }
  // The command runs once the menu is gone, so its dialogs do not open
  // above a menu.
  std::function<void()> chosen = menu.TakeChosen();
  if (!chosen) return;
  // The flag is set only for this call, so PasteCommand and RestorePointer can tell that the
  // command came from this menu.
  fromContextMenu_ = true;
  chosen();
  fromContextMenu_ = false;
}

void CPlsView::FillWaveformMenu(ChartContextMenu& menu) {
  AddWaveformEditItems(menu, *this);
  menu.menu().addSeparator();
  AddZoomItems(menu);
  menu.menu().addSeparator();
  AddOriginItems(menu);
  AddJumpMenu(menu);
  AddWaveformAnnotationItems(menu, *this);
  menu.menu().addSeparator();
  AddGridMenu(menu);
  AddHiddenRangeMenu(menu);
  menu.menu().addSeparator();
  AddModeItems(menu);
}

void CPlsView::FillColumnMenu(ChartContextMenu& menu) {
  AddColumnEditItems(menu, *this);
  menu.menu().addSeparator();
  AddRowItems(menu);
  AddColumnAnnotationItems(menu, *this);
  menu.menu().addSeparator();
  AddModeItems(menu);
}

void CPlsView::FillCornerMenu(ChartContextMenu& menu) {
  AddCornerEditItems(menu, *this);
  menu.menu().addSeparator();
  // Show-all is enabled only when at least one row has height 0.
  menu.Add(&menu.menu(), ui::MenuShowAllHiddenRows, "contextShowAllHiddenRows", [this] { ShowAllHiddenRowsCommand(); })
      ->setEnabled(std::any_of(doc_->signals.begin(), doc_->signals.end(),
                               [](const CSignal& row) { return row.rowHeight == 0; }));
  menu.Add(&menu.menu(), ui::MenuAutoColumnWidth, "contextAutoColumnWidth", [this] { AutoColumnWidthCommand(); });
}

void CPlsView::FillRulerMenu(ChartContextMenu& menu) {
  AddRulerEditItems(menu, *this);
  menu.menu().addSeparator();
  AddZoomItems(menu);
  menu.menu().addSeparator();
  AddOriginItems(menu);
  AddJumpMenu(menu);
  AddRulerAnnotationItems(menu, *this);
  menu.menu().addSeparator();
  AddGridMenu(menu);
  AddHiddenRangeMenu(menu);
}

void CPlsView::AddZoomItems(ChartContextMenu& menu) {
  // Items are enabled by whether the zoom can go further in that direction.
  menu.Add(&menu.menu(), ui::ContextZoomIn, "contextZoomIn", [this] { ZoomAboutTrackingCommand(true); })
      ->setEnabled(CanZoomIn(*doc_));
  menu.Add(&menu.menu(), ui::ContextZoomOut, "contextZoomOut", [this] { ZoomAboutTrackingCommand(false); })
      ->setEnabled(CanZoomOut(*doc_));
}

void CPlsView::AddOriginItems(ChartContextMenu& menu) {
  menu.Add(&menu.menu(), ui::ContextSetOriginHere, "contextSetOriginHere", [this] { SetOriginHereCommand(); });
  // Reset is offered only while the origin is not at zero.
  menu.Add(&menu.menu(), ui::ContextResetOrigin, "contextResetOrigin", [this] { ResetOriginCommand(); })
      ->setEnabled(doc_->timeAxis.originTime != 0);
}

void CPlsView::AddJumpMenu(ChartContextMenu& menu) {
  QMenu* jump = menu.AddMenu(&menu.menu(), ui::MenuJump, "contextJumpMenu");
  menu.Add(jump, ui::MenuJumpToOrigin, "contextJumpToOrigin", [this] { JumpToOriginCommand(); });
  menu.Add(jump, ui::MenuJumpToTime, "contextJumpToTime", [this] { JumpToTimeCommand(); });
  menu.Add(jump, ui::MenuJumpRelative, "contextJumpRelative", [this] { JumpRelativeCommand(); });
  const std::vector<std::string> marks = MarkJumpItems(*doc_);
  if (marks.empty()) return;
  jump->addSeparator();
  for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
    // Actions are named by 1-based position while the command gets the 0-based index: the third
    // mark is contextJumpToMark3 and jumps with i = 2.
    const QByteArray name = "contextJumpToMark" + QByteArray::number(i + 1);
    menu.Add(jump, marks[static_cast<size_t>(i)].c_str(), name.constData(), [this, i] {
      // Only a jump that happened puts the pointer back; nothing is committed here.
      if (JumpToMark(*doc_, i, CommandTrackingX())) RestorePointer();
    });
  }
}

void CPlsView::AddGridMenu(ChartContextMenu& menu) {
  QMenu* grid = menu.AddMenu(&menu.menu(), ui::MenuGrid, "contextGridMenu");
  const bool hasGrid = !doc_->timeAxis.grids.empty();
  QAction* show = menu.Add(grid, ui::MenuGridShow, "contextGridShow", [this] { ToggleGridShowCommand(); });
  QAction* snap = menu.Add(grid, ui::MenuGridSnap, "contextGridSnap", [this] { ToggleGridSnapCommand(); });
  QAction* edge = menu.Add(grid, ui::MenuEdgeSnap, "contextEdgeSnap", [this] { ToggleEdgeSnapCommand(); });
  for (QAction* toggle : {show, snap, edge}) toggle->setCheckable(true);
  // The check marks read the first grid, and with no grid both show unchecked.
  show->setChecked(hasGrid && doc_->timeAxis.grids.front().show != 0);
  snap->setChecked(hasGrid && doc_->timeAxis.grids.front().snap != 0);
  edge->setChecked(doc_->timeAxis.edgeSnap != 0);
  grid->addSeparator();
  menu.Add(grid, ui::MenuGridWidth, "contextGridWidth", [this] { GridWidthCommand(); });
  menu.Add(grid, ui::MenuGridExpert, "contextGridExpert", [this] { GridExpertCommand(); });
}

void CPlsView::AddHiddenRangeMenu(ChartContextMenu& menu) {
  QMenu* hidden = menu.AddMenu(&menu.menu(), ui::MenuHiddenRanges, "contextHiddenRangeMenu");
  // Settings and release-all need at least one hidden range.
  const bool any = !doc_->timeAxis.hiddenRanges.empty();
  menu.Add(hidden, ui::MenuHideSelectedRange, "contextHideSelectedRange", [this] { HideSelectedRangeCommand(); })
      ->setEnabled(HasTimeSelection());
  menu.Add(hidden, ui::MenuHideTypedRange, "contextAddHiddenRange", [this] { AddHiddenRangeCommand(); });
  menu.Add(hidden, ui::MenuHiddenRangeSettings, "contextHiddenRangeSettings", [this] { HiddenRangeSettingsCommand(); })
      ->setEnabled(any);
  menu.Add(hidden, ui::MenuReleaseAllHiddenRanges, "contextClearHiddenRanges", [this] { ClearHiddenRangesCommand(); })
      ->setEnabled(any);
}

void CPlsView::AddRowItems(ChartContextMenu& menu) {
  menu.Add(&menu.menu(), ui::MenuHideRows, "contextHideRows", [this] { HideRowsCommand(); })
      ->setEnabled(HasRowSelection());
  menu.Add(&menu.menu(), ui::MenuShowAllHiddenRows, "contextShowAllHiddenRows", [this] { ShowAllHiddenRowsCommand(); })
      ->setEnabled(std::any_of(doc_->signals.begin(), doc_->signals.end(),
                               [](const CSignal& row) { return row.rowHeight == 0; }));
  menu.Add(&menu.menu(), ui::MenuAutoRowHeight, "contextAutoRowHeight", [this] { AutoRowHeightCommand(); })
      ->setEnabled(HasRowSelection());
  menu.Add(&menu.menu(), ui::MenuAutoColumnWidth, "contextAutoColumnWidth", [this] { AutoColumnWidthCommand(); });
}

void CPlsView::AddModeItems(ChartContextMenu& menu) {
  QAction* move = menu.Add(&menu.menu(), ui::MenuMoveMode, "contextMoveMode", [this] { ToggleMoveModeCommand(); });
  move->setCheckable(true);
  move->setChecked(moveMode());
  QAction* follow =
      menu.Add(&menu.menu(), ui::MenuFollowMode, "contextFollowMode", [this] { ToggleFollowModeCommand(); });
  follow->setCheckable(true);
  follow->setChecked(followMode());
}

// ---- Painting, size and timers ----------------------------------------------------------

void CPlsView::paintEvent(QPaintEvent*) {
  // A job waiting for the window starts once the window has been painted.
  if (pendingJob_ && !pendingTimer_.isActive()) pendingTimer_.start();
  QPainter painter(viewport());
  QPainterSurface surface(painter);
  DrawOptions options;
  options.printing = false;
  // The selection area and the shape rubber band are drawn over the chart.
  options.selection = selection().Area();
  if (annotations_) options.shapeRubberBand = annotations_->RubberBand();
  if (trackingX()) {
    // The tracking line gets its x as a whole pixel, along with its offset.
    options.tracking = TrackingLine{static_cast<int>(*trackingX()), trackingOffset()};
  }
  // The Log column reads every row at the tracking pointer; the rows
  // themselves are shared with the undo history and are not written.
  const double logTime = CommandTrackingOffset() + doc_->timeAxis.originTime;
  // The time read is absolute: a tracked offset of 3 with the origin at 10 reads every row at 13.
  // Draw passes the row index, and the lambda reads that row of signals.
  options.logText = [this, logTime](int row) {
    return LogText(doc_->signals[static_cast<size_t>(row)], logTime);
  };
  Draw(surface, *doc_, options);
}

void CPlsView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Only a size that SetViewSize reports as changed extends the clocks and records a view commit;
  // the bars are refreshed in every case.
  if (SetViewSize(*doc_, viewport()->width(), viewport()->height())) {
    doc_->ExtendClocks(RightEdgeTime());
    doc_->CommitView();
  }
  RefreshScrollBars();
}

void CPlsView::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  // The current scale is noted, so the timer repaints only after a zoom made elsewhere.
  seenPixelTime_ = TimePerPixel(*doc_);
  // Tracking does not start while a job waits; RunPendingJob starts it once the job has run.
  if (!trackingTimer_.isActive() && !pendingJob_) trackingTimer_.start();
}

void CPlsView::OnTrackingTimer() {
  const QPoint p = MousePosition();
  // Positions outside the viewport's height are not tracked; x is passed on even when it lies
  // outside.
  if (p.y() >= 0 && p.y() < viewport()->height()) input_.Track(p.x(), p.y());
  // Another view of the chart may have zoomed it.
  const double pixelTime = TimePerPixel(*doc_);
  // A change of scale seen here came from another view, since zooms in this view already repaint
  // it.
  if (pixelTime != seenPixelTime_) {
    seenPixelTime_ = pixelTime;
    viewport()->update();
  }
}

void CPlsView::SetPendingJob(std::function<void()> job) {
  // Setting a job asks for a paint. paintEvent then starts the 100 ms single-shot timer, so the
  // job runs only after the window has been drawn.
  pendingJob_ = std::move(job);
  if (pendingJob_) viewport()->update();
}

void CPlsView::RunPendingJob() {
  if (!pendingJob_) return;
  trackingTimer_.stop();
  // The job is moved out and cleared before it runs, so a job that sets another one does not have
  // it wiped afterwards.
  std::function<void()> job = std::move(pendingJob_);
  pendingJob_ = nullptr;
  // The job may destroy this view. The QPointer turns null then, and nothing more is touched.
  QPointer<CPlsView> alive(this);
  job();
  if (!alive) return;
  StatusMessage(kStatusRefresh, 0);
  trackingTimer_.start();
}

// ---- Wheel and keys -------------------------------------------------------------------

void CPlsView::wheelEvent(QWheelEvent* event) {
  int delta = event->angleDelta().y();
  // The vertical wheel comes first; an event that only tilts sideways uses its x delta.
  if (delta == 0) delta = event->angleDelta().x();
  if (delta == 0) return;
  // Ctrl zooms as an undoable step, Shift scrolls time as a view change with clock extension, and
  // a plain wheel scrolls rows with only a view commit.
  if (event->modifiers() & Qt::ControlModifier) {
    if (WheelZoom(*doc_, delta)) AfterViewChange(true);
  } else if (event->modifiers() & Qt::ShiftModifier) {
    if (WheelScrollTime(*doc_, delta)) AfterViewChange(false);
  } else if (WheelScrollRows(*doc_, delta)) {
    doc_->CommitView();
  }
  // The event is accepted even when nothing changed, so it does not reach the parent.
  event->accept();
}

QPoint CPlsView::MousePosition() const { return viewport()->mapFromGlobal(QCursor::pos()); }

std::optional<KeyEvent> CPlsView::ToKeyEvent(const QKeyEvent* event) const {
  const InputKey key = KeyOf(event->key());
  if (key == InputKey::Other) return std::nullopt;
  const QPoint p = MousePosition();
  // Keys carry the cursor's current viewport position, not one from the event, and clock_'s
  // elapsed milliseconds as their time.
  return KeyEvent{key, ModifiersOf(event->modifiers()), event->isAutoRepeat(), p.x(), p.y(), clock_.elapsed()};
}

void CPlsView::keyPressEvent(QKeyEvent* event) {
  // The accelerators zoom about the mouse pointer.
  if (event->modifiers() == Qt::ControlModifier && (event->key() == Qt::Key_T || event->key() == Qt::Key_U)) {
    // Ctrl+T zooms in and Ctrl+U zooms out, about the mouse x.
    if (ZoomAbout(*doc_, MousePosition().x(), event->key() == Qt::Key_T)) AfterViewChange(true);
    event->accept();
    return;
  }
  // Keys the controller does not take go on to the scroll area's own handling.
  if (std::optional<KeyEvent> key = ToKeyEvent(event); key && input_.KeyDown(*key)) {
    AfterShapeInput();
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void CPlsView::keyReleaseEvent(QKeyEvent* event) {
  if (std::optional<KeyEvent> key = ToKeyEvent(event); key && input_.KeyUp(*key)) {
    AfterShapeInput();
    event->accept();
    return;
  }
  QAbstractScrollArea::keyReleaseEvent(event);
}

void CPlsView::focusOutEvent(QFocusEvent* event) {
  // A held button key's release goes elsewhere now.
  input_.ReleaseButtonKey();
  QAbstractScrollArea::focusOutEvent(event);
}

// ---- Mouse ------------------------------------------------------------------------------

PointerEvent CPlsView::ToPointerEvent(const QMouseEvent* event) const {
  const QPoint p = event->position().toPoint();
  // Mouse events carry Qt's event timestamp, while key events use clock_.
  return PointerEvent{p.x(), p.y(), ModifiersOf(event->modifiers()), static_cast<int64_t>(event->timestamp())};
}

void CPlsView::mousePressEvent(QMouseEvent* event) {
  // Only a left press goes to the controller. Right presses are accepted but used only on release,
  // where RightUp handles them.
  if (event->button() == Qt::LeftButton) input_.LeftDown(ToPointerEvent(event));
  event->accept();
}

void CPlsView::mouseMoveEvent(QMouseEvent* event) {
  // Back from the frame or the scroll bars: one full repaint a second later.
  if (pointerLeftViewport_) {
    pointerLeftViewport_ = false;
    // The repaint timer is restarted here and fires one second after the pointer comes back.
    repaintTimer_.start();
  }
  // Each move goes to the controller, with or without a button held.
  input_.Move(ToPointerEvent(event));
}

void CPlsView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    input_.LeftUp(ToPointerEvent(event));
  } else if (event->button() == Qt::RightButton) {
    input_.RightUp(ToPointerEvent(event));
  }
  event->accept();
}

void CPlsView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) input_.DoubleClick(ToPointerEvent(event));
  event->accept();
}

void CPlsView::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  // On leaving, the status goes back to the selection's width.
  StatusMessage(kStatusSelection, selection().Width());
}

bool CPlsView::viewportEvent(QEvent* event) {
  // Leave is noted before dispatch, so the next move knows the pointer came back.
  if (event->type() == QEvent::Leave) pointerLeftViewport_ = true;
  const QPointer<CPlsView> alive(this);
  const bool handled = QAbstractScrollArea::viewportEvent(event);
  // A handler may have closed this view; the QPointer keeps AfterShapeInput from running on a
  // destroyed view.
  if (!alive) return handled;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    // Button events may have changed the shape selection.
    case QEvent::MouseButtonDblClick: AfterShapeInput(); break;
    default: break;
  }
  return handled;
}


// ---- Scroll bars ------------------------------------------------------------------------

void CPlsView::scrollContentsBy(int, int) {
  // The chart draws its own scroll position.
}

void CPlsView::OnHorizontalAction(int action) {
  // Actions that arrive while RefreshScrollBars is writing the bars are ignored.
  if (updatingScrollBars_) return;
  QScrollBar* bar = horizontalScrollBar();
  bool changed = false;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: changed = ScrollHorizontally(*doc_, HorizontalScroll::LineLeft); break;
    case QAbstractSlider::SliderSingleStepAdd: changed = ScrollHorizontally(*doc_, HorizontalScroll::LineRight); break;
    case QAbstractSlider::SliderPageStepSub: changed = ScrollHorizontally(*doc_, HorizontalScroll::PageLeft); break;
    case QAbstractSlider::SliderPageStepAdd: changed = ScrollHorizontally(*doc_, HorizontalScroll::PageRight); break;
    case QAbstractSlider::SliderToMinimum: changed = ScrollHorizontally(*doc_, HorizontalScroll::LeftEnd); break;
    case QAbstractSlider::SliderToMaximum: changed = ScrollHorizontally(*doc_, HorizontalScroll::RightEnd); break;
    case QAbstractSlider::SliderMove:
      changed = ScrollHorizontally(*doc_, HorizontalScroll::Thumb, bar->sliderPosition());
      break;
    default: break;
  }
  // The bar is set to the position the document settled on, so the thumb shows where the view
  // actually is.
  bar->setSliderPosition(HorizontalScrollState(*doc_).position);
  // Horizontal scrolling extends the clocks and records a view change; vertical scrolling below
  // only commits the view.
  if (changed) AfterViewChange(false);
}

void CPlsView::OnVerticalAction(int action) {
  if (updatingScrollBars_) return;
  QScrollBar* bar = verticalScrollBar();
  bool changed = false;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: changed = ScrollVertically(*doc_, VerticalScroll::LineUp); break;
    case QAbstractSlider::SliderSingleStepAdd: changed = ScrollVertically(*doc_, VerticalScroll::LineDown); break;
    case QAbstractSlider::SliderPageStepSub: changed = ScrollVertically(*doc_, VerticalScroll::PageUp); break;
    case QAbstractSlider::SliderPageStepAdd: changed = ScrollVertically(*doc_, VerticalScroll::PageDown); break;
    case QAbstractSlider::SliderToMinimum: changed = ScrollVertically(*doc_, VerticalScroll::Top); break;
    case QAbstractSlider::SliderToMaximum: changed = ScrollVertically(*doc_, VerticalScroll::Bottom); break;
    case QAbstractSlider::SliderMove:
      changed = ScrollVertically(*doc_, VerticalScroll::Thumb, bar->sliderPosition());
      break;
    default: break;
  }
  bar->setSliderPosition(VerticalScrollState(*doc_).position);
  // A row scroll is recorded as a view commit only.
  if (changed) doc_->CommitView();
}

void CPlsView::RefreshScrollBars() {
  updatingScrollBars_ = true;
  auto apply = [](QScrollBar* bar, const ScrollBarState& state) {
    // A maximum below the minimum is raised to it, and the page step is kept at least 1: a state
    // of min 0, max -5, page 0 gives the range 0..0 with page 1.
    bar->setRange(state.minimum, std::max(state.minimum, state.maximum));
    bar->setPageStep(std::max(1, state.page));
    bar->setSingleStep(1);
    // The flag stays set while values are written, so OnHorizontalAction and OnVerticalAction
    // ignore anything these calls cause.
    bar->setValue(state.position);
  };
  apply(horizontalScrollBar(), HorizontalScrollState(*doc_));
  apply(verticalScrollBar(), VerticalScrollState(*doc_));
  updatingScrollBars_ = false;
}

}  // namespace pulsor
