/*
 * Shows a shared chart document in a scrolled widget and turns mouse, wheel, key, scroll-bar and
 * context-menu input into changes on it. Each change is made by a geometry or selection function
 * on the document and then committed, through AfterViewChange or directly: CommitChange for what
 * undo should restore, CommitView for view-only moves. The tracking pointer (its client x and
 * snapped time offset) is shared by painting, the Log column and the commands that act at the
 * pointer. DocumentChanged brings selection, tracking, scroll bars and painting back in line with
 * the document after it changes.
 */
#include "app/chart_view.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "app/grid_dialogs.h"
#include "app/hidden_range_dialogs.h"
#include "app/jump_dialogs.h"
#include "app/qpainter_surface.h"
#include "app/text_measure.h"
#include "model/time_value.h"
#include "view/draw.h"
#include "view/geometry.h"
#include "view/read_outs.h"
#include "view/time_axis_entries.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

// Converts the UTF-8 text constants of the UI tables for Qt widgets.
QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

CPlsView::CPlsView(std::shared_ptr<CPlsDoc> doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(std::move(doc)) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Mouse tracking delivers moves with no button held, which TrackAt needs to follow the pointer.
  viewport()->setMouseTracking(true);
  // With this attribute Qt does not clear the viewport before painting, so each paint must cover
  // the whole area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // The context menu opens when the right button comes up, so every right
  // button event must reach the mouse handlers.
  viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  // Removed again in the destructor and in SetDocument, so the document holds this view only while
  // the view shows it.
  doc_->AddObserver(this);

  // actionTriggered arrives with sliderPosition already moved by the action; the handlers read it
  // for a thumb drag and then set it to the document's own position.
  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &CPlsView::OnHorizontalAction);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CPlsView::OnVerticalAction);
  // The scroll bars follow the document even when another view changed it.
  scrollRefresh_.setInterval(500);
  // Polls every 500 ms, so bar ranges and positions catch up even without a DocumentChanged call
  // on this view.
  connect(&scrollRefresh_, &QTimer::timeout, this, &CPlsView::RefreshScrollBars);
  scrollRefresh_.start();
}

CPlsView::~CPlsView() { doc_->RemoveObserver(this); }

void CPlsView::SetDocument(std::shared_ptr<CPlsDoc> doc) {
  // The observer is moved before anything else, so the old document no longer reaches this view.
  doc_->RemoveObserver(this);
  doc_ = std::move(doc);
  doc_->AddObserver(this);
  // Nothing of the old chart's rows may stay selected or grabbed.
  selection_.Clear();
  drag_ = Drag::None;
  dragIndex_ = -1;
  // Writes this window's size into the new document, since RightEdgeTime and every hit test read
  // the size from there.
  SetViewSize(*doc_, viewport()->width(), viewport()->height());
  DocumentChanged();
}

void CPlsView::DocumentChanged() {
  // Undo can take rows away under the selection.
  const bool hadSelection = !selection_.Empty();
  // Only a selection that vanished is announced here.
  KeepSelectionInRows(selection_, *doc_);
  if (hadSelection && selection_.Empty()) {
    Q_EMIT readOutChanged(ReadOut());
    Q_EMIT selectionChanged();
  }
  // The same pointer position may read another time now.
  if (tracking_.x && !tracking_.frozen) TrackAt(tracking_.client);
  RefreshScrollBars();
  viewport()->update();
}

// The time under the viewport's right edge, x = viewWidth.
double CPlsView::RightEdgeTime() const { return XToTime(*doc_, doc_->viewWidth); }

void CPlsView::AfterViewChange(bool undoable) {
  // Clocks are extended before the commit, so the committed state already holds clock edges up to
  // the new right edge.
  doc_->ExtendClocks(RightEdgeTime());
  if (undoable) {
    doc_->CommitChange();
  } else {
    doc_->CommitView();
  }
}

// ---- Selection --------------------------------------------------------------------

bool CPlsView::HasRowSelection() const { return selection_.IsWholeRows() && !doc_->signals.empty(); }

// A time range of zero width counts as no time selection.
bool CPlsView::HasTimeSelection() const { return selection_.IsTimeRange() && selection_.Width() > 0; }

void CPlsView::ClearSelection() {
  // Returning early keeps an empty selection from sending repaint and signals again.
  if (selection_.Empty()) return;
  selection_.Clear();
  SelectionChanged();
}

void CPlsView::SelectionChanged() {
  viewport()->update();
  Q_EMIT readOutChanged(ReadOut());
  Q_EMIT selectionChanged();
}

// ---- Commands -----------------------------------------------------------------------

void CPlsView::ZoomInCommand() {
  // Each geometry call returns whether the view changed, so a zoom already at its limit adds no
  // undo step.
  if (ZoomIn(*doc_)) AfterViewChange(true);
}

void CPlsView::ZoomOutCommand() {
  if (ZoomOut(*doc_)) AfterViewChange(true);
}

void CPlsView::ZoomAboutTrackingCommand(bool in) {
  // Zooms about the tracking pointer, or about the waveform's left edge when there is none.
  if (ZoomAbout(*doc_, CommandTrackingX(), in)) AfterViewChange(true);
}

void CPlsView::FitChartCommand() {
  if (FitChart(*doc_)) AfterViewChange(true);
}

void CPlsView::FitSelectionCommand() {
  if (!HasTimeSelection()) return;
  if (FitSelection(*doc_, selection_.time1, selection_.time2)) AfterViewChange(true);
}

void CPlsView::SetOriginHereCommand() {
  // The selection is cleared whether or not the origin moved; an unmoved origin commits nothing
  // and is only repainted.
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
  // An origin already at its reset value needs only a repaint.
  if (!ResetOrigin(doc_->timeAxis)) {
    viewport()->update();
    return;
  }
  doc_->ExtendClocks(RightEdgeTime());
  ClearSelection();
  doc_->CommitChange();
}

void CPlsView::JumpAndShow(double target) {
  // A jump is committed with CommitView, so it is not an undo step; RestorePointer first puts the
  // mouse back where a context menu opened.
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
    FreezeTracking freeze(*this);
    // The freeze ends with this scope, so the jump runs after the dialog has closed.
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
  ToggleMainGridShow(doc_->timeAxis);
  // Showing the grid is committed as an undoable change, while the two snap toggles below only
  // repaint and are not undo steps.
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
  // The dialog is given the document, so the step before it is kept to decide afterwards whether
  // anything is committed.
  const double before = doc_->timeAxis.MainGridStep();
  CGridWidthDlg dialog(*doc_, this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (doc_->timeAxis.MainGridStep() != before) doc_->CommitChange();
  // The read-out is refreshed even when the step stayed the same.
  Q_EMIT readOutChanged(ReadOut());
}

void CPlsView::GridExpertCommand() {
  CGridExpertDlg dialog(doc_->timeAxis.grids, doc_->timeAxis.tickTime / 10, this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  // An unchanged grid list commits nothing.
  if (dialog.grids() == doc_->timeAxis.grids) return;
  doc_->timeAxis.grids = dialog.grids();
  doc_->CommitChange();
  Q_EMIT readOutChanged(ReadOut());
}

void CPlsView::AddHiddenRangeCommand() {
  CHiddenRangeAddDlg dialog(this);
  {
    FreezeTracking freeze(*this);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  if (AddHiddenRange(doc_->timeAxis, dialog.from(), dialog.to())) AfterViewChange(true);
}

void CPlsView::HideSelectedRangeCommand() {
  if (!HasTimeSelection()) return;
  // Hiding takes the selected times directly.
  const bool changed = AddHiddenRange(doc_->timeAxis, selection_.time1, selection_.time2);
  // The selected time is gone from the screen, so nothing of it stays
  // selected, even when it was hidden already.
  ClearSelection();
  if (changed) AfterViewChange(true);
}

void CPlsView::HiddenRangeSettingsCommand() {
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
  // An empty change list commits nothing; otherwise annotations move with their rows before the
  // single commit.
  if (changes.empty()) return;
  MoveAnnotationsWithRows(*doc_, changes);
  doc_->CommitChange();
}

void CPlsView::HideRowsCommand() {
  if (HasRowSelection()) ApplyRowHeights(HideRows(*doc_, selection_.row1, selection_.row2));
}

void CPlsView::ShowAllHiddenRowsCommand() {
  // Row heights for the rows shown again come from measured text.
  QtTextMeasure measure;
  ApplyRowHeights(ShowAllHiddenRows(*doc_, measure));
}

void CPlsView::AutoRowHeightCommand() {
  if (!HasRowSelection()) return;
  QtTextMeasure measure;
  ApplyRowHeights(SetAutoRowHeights(*doc_, selection_.row1, selection_.row2, measure));
}

void CPlsView::AutoColumnWidthCommand() {
  QtTextMeasure measure;
  // The four widths are taken before and after the automatic sizing, and only a difference
  // commits.
  const std::array<int, kColumnCount> old = {doc_->numberColumnWidth, doc_->nameColumnWidth, doc_->ioColumnWidth,
                                             doc_->logColumnWidth};
  SetAutoColumnWidths(*doc_, measure);
  const std::array<int, kColumnCount> now = {doc_->numberColumnWidth, doc_->nameColumnWidth, doc_->ioColumnWidth,
                                             doc_->logColumnWidth};
  // Column widths are saved with the chart, so a change is one to undo and
  // to save like any other.
  if (now != old) AfterViewChange(true);
}

// ---- Tracking pointer ---------------------------------------------------------------

void CPlsView::TrackAt(QPoint client) {
  // The client point is kept even while frozen, so later re-reads start from the last known
  // position.
  tracking_.client = client;
  if (tracking_.frozen) return;
  double x = client.x();
  // Only x in [WaveLeft, viewWidth) tracks: with a left edge of 200 and a width of 800, x = 799
  // tracks and x = 800 clears the pointer.
  if (x >= WaveLeft(*doc_) && x < doc_->viewWidth) {
    tracking_.offset = SnapX(*doc_, x);
    tracking_.x = x;
  } else {
    tracking_.x.reset();
  }
  // The time itself is read in the ruler band.
  Q_EMIT readOutChanged(ReadOut());
  viewport()->update();
}

// Commands without a tracking pointer act at the waveform's left edge.
double CPlsView::CommandTrackingX() const { return tracking_.x.value_or(WaveLeft(*doc_)); }

double CPlsView::CommandTrackingOffset() const {
  return tracking_.x ? tracking_.offset : XToOffset(*doc_, WaveLeft(*doc_));
}

void CPlsView::RestorePointer() {
  // Only a command started from the context menu moves the mouse back to the screen point where
  // the menu opened.
  if (fromContextMenu_) QCursor::setPos(tracking_.menuScreen);
}

// ---- Context menu ---------------------------------------------------------------------

void CPlsView::OpenContextMenu(QPoint client, QPoint screen) {
  const int region = ChartRegion(*doc_, client.x(), client.y());
  // The menu opens only over the waveform area and the ruler.
  if (region != kRegionWaveform && region != kRegionRuler) return;

  // The commands act "here": the tracking pointer takes the click, an x
  // left of the waveform area reading as its left edge.
  double x = std::clamp<double>(client.x(), WaveLeft(*doc_), doc_->viewWidth);
  tracking_.offset = SnapX(*doc_, x);
  tracking_.x = x;
  tracking_.client = client;
  tracking_.menuScreen = screen;
  viewport()->update();

  QMenu menu(this);
  menu.setObjectName("chartContextMenu");
  // The menu actions only record their command here, and it runs after exec returns.
  std::function<void()> chosen;
  auto add = [&chosen](QMenu* into, const char* text, const char* name, std::function<void()> run) {
    QAction* action = into->addAction(Text(text));
    action->setObjectName(name);
    // Capturing chosen by reference holds because menu.exec runs and ends inside this function.
    QObject::connect(action, &QAction::triggered, into, [&chosen, run] { chosen = run; });
    return action;
  };
  add(&menu, ui::ContextZoomIn, "contextZoomIn", [this] { ZoomAboutTrackingCommand(true); })
      ->setEnabled(CanZoomIn(*doc_));
  add(&menu, ui::ContextZoomOut, "contextZoomOut", [this] { ZoomAboutTrackingCommand(false); })
      ->setEnabled(CanZoomOut(*doc_));
  menu.addSeparator();
  add(&menu, ui::ContextSetOriginHere, "contextSetOriginHere", [this] { SetOriginHereCommand(); });
  add(&menu, ui::ContextResetOrigin, "contextResetOrigin", [this] { ResetOriginCommand(); })
      ->setEnabled(doc_->timeAxis.originTime != 0);
  menu.addSeparator();
  QMenu* jump = menu.addMenu(Text(ui::MenuJump));
  jump->setObjectName("contextJumpMenu");
  add(jump, ui::MenuJumpToOrigin, "contextJumpToOrigin", [this] { JumpToOriginCommand(); });
  add(jump, ui::MenuJumpToTime, "contextJumpToTime", [this] { JumpToTimeCommand(); });
  add(jump, ui::MenuJumpRelative, "contextJumpRelative", [this] { JumpRelativeCommand(); });

  {
    // While the menu is open, tracking is frozen at the clicked point.
    FreezeTracking freeze(*this);
    menu.exec(screen);
  }
  // The command runs once the menu is gone, so its dialogs do not open
  // above a menu.
  if (!chosen) return;
  // The flag is set only while the chosen command runs, so RestorePointer acts for menu commands
  // alone.
  fromContextMenu_ = true;
  chosen();
  fromContextMenu_ = false;
}

// ---- Painting and size ----------------------------------------------------------------

void CPlsView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  QPainterSurface surface(painter);
  DrawOptions options;
  options.printing = false;
  options.selection = selection_.Area();
  if (tracking_.x) {
    // The tracking line is drawn at the pointer's x truncated to whole pixels.
    options.tracking = TrackingLine{static_cast<int>(*tracking_.x), tracking_.offset};
  }
  // The Log column reads every row at the tracking pointer; the rows
  // themselves are shared with the undo history and are not written.
  const double logTime = CommandTrackingOffset() + doc_->timeAxis.originTime;
  options.logText = [this, logTime](int row) {
    return LogText(doc_->signals[static_cast<size_t>(row)], logTime);
  };
  Draw(surface, *doc_, options);
}

void CPlsView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // Only a real size change extends the clocks and commits; a resize is a view-only change.
  if (SetViewSize(*doc_, viewport()->width(), viewport()->height())) {
    doc_->ExtendClocks(RightEdgeTime());
    doc_->CommitView();
  }
  // The scroll bars are refreshed on every resize, size change or not.
  RefreshScrollBars();
}

// ---- Wheel and keys -------------------------------------------------------------------

void CPlsView::wheelEvent(QWheelEvent* event) {
  // The vertical wheel is preferred; a horizontal-only wheel uses its own delta, and no movement
  // at all is ignored.
  int delta = event->angleDelta().y();
  if (delta == 0) delta = event->angleDelta().x();
  if (delta == 0) return;
  // Ctrl zooms as an undoable change, Shift scrolls time as a view change with clocks extended,
  // and a plain wheel scrolls rows, where clocks need no extending.
  if (event->modifiers() & Qt::ControlModifier) {
    if (WheelZoom(*doc_, delta)) AfterViewChange(true);
  } else if (event->modifiers() & Qt::ShiftModifier) {
    if (WheelScrollTime(*doc_, delta)) AfterViewChange(false);
  } else if (WheelScrollRows(*doc_, delta)) {
    doc_->CommitView();
  }
  event->accept();
}

QPoint CPlsView::MousePosition() const { return viewport()->mapFromGlobal(QCursor::pos()); }

void CPlsView::keyPressEvent(QKeyEvent* event) {
  // The accelerators zoom about the mouse pointer.
  if (event->modifiers() == Qt::ControlModifier && (event->key() == Qt::Key_T || event->key() == Qt::Key_U)) {
    if (ZoomAbout(*doc_, MousePosition().x(), event->key() == Qt::Key_T)) AfterViewChange(true);
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// ---- Mouse ------------------------------------------------------------------------------

void CPlsView::UpdatePointerShape(QPoint client) {
  const int region = ChartRegion(*doc_, client.x(), client.y());
  const bool overColumns = region == kRegionColumns || region == kRegionCorner;
  // A column boundary takes precedence over a row boundary at the same point.
  if (overColumns && ColumnBoundaryAt(*doc_, client.x()) >= 0) {
    viewport()->setCursor(Qt::SplitHCursor);
  } else if (region == kRegionColumns && RowBoundaryAt(*doc_, client.y()) >= 0) {
    viewport()->setCursor(Qt::SplitVCursor);
  } else {
    viewport()->unsetCursor();
  }
}

void CPlsView::mousePressEvent(QMouseEvent* event) {
  // Other buttons are swallowed on press; the right button acts on release.
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QPoint p = event->position().toPoint();
  const int region = ChartRegion(*doc_, p.x(), p.y());
  // Drag state starts fresh on every left press.
  drag_ = Drag::None;
  dragChanged_ = false;
  // Column boundaries can be grabbed in the captions and in the rows below,
  // row boundaries in the rows; anywhere else the press selects.
  if (region == kRegionColumns || region == kRegionCorner) {
    if (int column = ColumnBoundaryAt(*doc_, p.x()); column >= 0) {
      drag_ = Drag::ColumnBoundary;
      dragIndex_ = column;
      return;
    }
  }
  if (region == kRegionColumns) {
    if (int row = RowBoundaryAt(*doc_, p.y()); row >= 0) {
      drag_ = Drag::RowBoundary;
      dragIndex_ = row;
      return;
    }
  }
  // A press that starts no selection still announces a change when a selection existed before it.
  const bool had = !selection_.Empty();
  if (StartSelection(selection_, *doc_, region, p.x(), p.y())) {
    drag_ = Drag::Selecting;
    SelectionChanged();
  } else if (had) {
    SelectionChanged();
  }
}

void CPlsView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Tracking follows every move, with a button held or not.
  TrackAt(p);
  if (!(event->buttons() & Qt::LeftButton)) {
    UpdatePointerShape(p);
    return;
  }
  switch (drag_) {
    case Drag::ColumnBoundary:
      // The drag changes the document at once for preview; nothing is committed before the
      // release.
      if (DragColumnBoundary(*doc_, dragIndex_, p.x())) {
        dragChanged_ = true;
        viewport()->update();
      }
      break;
    case Drag::RowBoundary: {
      const RowHeightChange change = DragRowBoundary(*doc_, dragIndex_, p.y());
      if (change.newHeight != change.oldHeight) {
        // Annotations follow each step of a row drag, not only its end.
        MoveAnnotationsWithRows(*doc_, {change});
        dragChanged_ = true;
        viewport()->update();
      }
      break;
    }
    case Drag::Selecting:
      if (FollowSelection(selection_, *doc_, p.x(), p.y())) SelectionChanged();
      break;
    case Drag::None: break;
  }
}

void CPlsView::mouseReleaseEvent(QMouseEvent* event) {
  // The menu opens on release, at the release point.
  if (event->button() == Qt::RightButton) {
    OpenContextMenu(event->position().toPoint(), event->globalPosition().toPoint());
    event->accept();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // Drag state is taken and reset before acting, so the release handling starts from a cleared
  // drag.
  const Drag ended = drag_;
  const bool changed = dragChanged_;
  drag_ = Drag::None;
  dragChanged_ = false;
  if (ended == Drag::Selecting) {
    // A click without movement selects no time.
    if (FinishSelection(selection_)) SelectionChanged();
    return;
  }
  if (!changed) return;
  // The drag previewed on the document; the release makes it one change.
  if (ended == Drag::ColumnBoundary) {
    AfterViewChange(true);  // the waveform area moved: clocks follow its edge
  } else if (ended == Drag::RowBoundary) {
    // A row height change commits without extending clocks, since the waveform's width does not
    // change.
    doc_->CommitChange();
  }
}

void CPlsView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const int region = ChartRegion(*doc_, p.x(), p.y());
  // A left double click on a column boundary fits that column, and one on a row boundary fits that
  // row.
  if (event->button() == Qt::LeftButton && (region == kRegionColumns || region == kRegionCorner)) {
    QtTextMeasure measure;
    if (int column = ColumnBoundaryAt(*doc_, p.x()); column >= 0) {
      const int old = ColumnWidth(*doc_, column);
      SetColumnWidth(*doc_, column, AutoColumnWidth(*doc_, column, measure));
      // An unchanged width commits nothing.
      if (ColumnWidth(*doc_, column) != old) AfterViewChange(true);
      return;
    }
    if (region == kRegionColumns) {
      if (int row = RowBoundaryAt(*doc_, p.y()); row >= 0) {
        // Fitting one row is a range with equal ends.
        ApplyRowHeights(SetAutoRowHeights(*doc_, row, row, measure));
        return;
      }
    }
  }
  // Anywhere else the double click acts as a press, so the second click starts a selection as
  // usual.
  mousePressEvent(event);
}

void CPlsView::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  // Leaving the viewport refreshes the read-out but keeps the tracking pointer as it was.
  Q_EMIT readOutChanged(ReadOut());
}

QString CPlsView::ReadOut() const { return QString::fromStdString(StatusReadOut(*doc_, selection_)); }

// ---- Scroll bars ------------------------------------------------------------------------

void CPlsView::scrollContentsBy(int, int) {
  // The chart draws its own scroll position.
}

void CPlsView::OnHorizontalAction(int action) {
  // Actions raised while RefreshScrollBars writes the bars are ignored.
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
  // The slider is set back to the document's position even when nothing changed, so the bar shows
  // where the chart really stands.
  bar->setSliderPosition(HorizontalScrollState(*doc_).position);
  // Horizontal scrolling moves time, so clocks are extended before the view-only commit.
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
  // Vertical scrolling changes only the rows shown and is committed without extending clocks.
  if (changed) doc_->CommitView();
}

void CPlsView::RefreshScrollBars() {
  // The flag makes both action handlers return while the bars are rewritten here.
  updatingScrollBars_ = true;
  auto apply = [](QScrollBar* bar, const ScrollBarState& state) {
    // The maximum is kept at least the minimum and the page step at least one, so an empty chart
    // still gives a valid bar.
    bar->setRange(state.minimum, std::max(state.minimum, state.maximum));
    bar->setPageStep(std::max(1, state.page));
    bar->setSingleStep(1);
    bar->setValue(state.position);
  };
  apply(horizontalScrollBar(), HorizontalScrollState(*doc_));
  apply(verticalScrollBar(), VerticalScrollState(*doc_));
  updatingScrollBars_ = false;
}

}  // namespace pulsor
