#include "app/chart_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "app/qpainter_surface.h"
#include "model/time_value.h"
#include "view/draw.h"
#include "view/geometry.h"

namespace pulsor {

CPlsView::CPlsView(std::shared_ptr<CPlsDoc> doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(std::move(doc)) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  doc_->AddObserver(this);

  connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this, &CPlsView::OnHorizontalAction);
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &CPlsView::OnVerticalAction);
  // The scroll bars follow the document even when another view changed it.
  scrollRefresh_.setInterval(500);
  connect(&scrollRefresh_, &QTimer::timeout, this, &CPlsView::RefreshScrollBars);
  scrollRefresh_.start();
}

CPlsView::~CPlsView() { doc_->RemoveObserver(this); }

void CPlsView::DocumentChanged() {
  RefreshScrollBars();
  viewport()->update();
}

double CPlsView::RightEdgeTime() const { return XToTime(*doc_, doc_->viewWidth); }

void CPlsView::AfterViewChange(bool undoable) {
  doc_->ExtendClocks(RightEdgeTime());
  if (undoable) {
    doc_->CommitChange();
  } else {
    doc_->CommitView();
  }
}

void CPlsView::ZoomInCommand() {
  if (ZoomIn(*doc_)) AfterViewChange(true);
}

void CPlsView::ZoomOutCommand() {
  if (ZoomOut(*doc_)) AfterViewChange(true);
}

void CPlsView::FitChartCommand() {
  if (FitChart(*doc_)) AfterViewChange(true);
}

void CPlsView::ResetOriginCommand() {
  if (ResetOrigin(doc_->timeAxis)) {
    AfterViewChange(true);
  } else {
    viewport()->update();
  }
}

void CPlsView::ClearHiddenRangesCommand() {
  if (ClearHiddenRanges(doc_->timeAxis)) AfterViewChange(true);
}

void CPlsView::ToggleGridShowCommand() {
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

void CPlsView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  QPainterSurface surface(painter);
  DrawOptions options;
  options.printing = false;
  if (trackingX_) {
    options.tracking = TrackingLine{static_cast<int>(*trackingX_), trackingTime_};
  }
  Draw(surface, *doc_, options);
}

void CPlsView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (SetViewSize(*doc_, viewport()->width(), viewport()->height())) {
    doc_->ExtendClocks(RightEdgeTime());
    doc_->CommitView();
  }
  RefreshScrollBars();
}

void CPlsView::wheelEvent(QWheelEvent* event) {
  int delta = event->angleDelta().y();
  if (delta == 0) delta = event->angleDelta().x();
  if (delta == 0) return;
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

void CPlsView::mouseMoveEvent(QMouseEvent* event) {
  double x = event->position().x();
  if (x >= WaveLeft(*doc_) && x < doc_->viewWidth) {
    trackingTime_ = SnapX(*doc_, x);
    trackingX_ = x;
    Q_EMIT readOutChanged(QString::fromStdString(FormatTime(trackingTime_)));
  } else {
    trackingX_.reset();
    Q_EMIT readOutChanged(MainGridReadOut());
  }
  viewport()->update();
}

void CPlsView::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  Q_EMIT readOutChanged(MainGridReadOut());
}

QString CPlsView::MainGridReadOut() const {
  return QString::fromUtf8("ｸﾞﾘｯﾄﾞ: ") + QString::fromStdString(FormatTime(doc_->timeAxis.MainGridStep()));
}

void CPlsView::scrollContentsBy(int, int) {
  // The chart draws its own scroll position.
}

void CPlsView::OnHorizontalAction(int action) {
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
  bar->setSliderPosition(HorizontalScrollState(*doc_).position);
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
  if (changed) doc_->CommitView();
}

void CPlsView::RefreshScrollBars() {
  updatingScrollBars_ = true;
  auto apply = [](QScrollBar* bar, const ScrollBarState& state) {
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
