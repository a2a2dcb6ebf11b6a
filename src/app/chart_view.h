#pragma once
// The chart window's view: shows one document, keeps the scroll bars, the
// zoom keys and the wheel, and the tracking line that follows the mouse.

#include <QAbstractScrollArea>
#include <QTimer>
#include <memory>
#include <optional>

#include "document/document.h"

namespace pulsor {

class CPlsView : public QAbstractScrollArea, public DocumentObserver {
  Q_OBJECT

 public:
  explicit CPlsView(std::shared_ptr<CPlsDoc> doc, QWidget* parent = nullptr);
  ~CPlsView() override;

  CPlsDoc& doc() { return *doc_; }
  const std::shared_ptr<CPlsDoc>& sharedDoc() const { return doc_; }

  void DocumentChanged() override;

  // Commands of the chart window.
  void ZoomInCommand();
  void ZoomOutCommand();
  void FitChartCommand();
  void ResetOriginCommand();
  void ClearHiddenRangesCommand();
  void ToggleGridShowCommand();
  void ToggleGridSnapCommand();
  void ToggleEdgeSnapCommand();

  // The time at the right edge of the view (absolute), where clocks reach.
  double RightEdgeTime() const;

 Q_SIGNALS:
  // The status bar read-out: the tracking pointer's time, or the main grid.
  void readOutChanged(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void OnHorizontalAction(int action);
  void OnVerticalAction(int action);
  void RefreshScrollBars();
  // After a change of zoom, scroll or origin: clocks follow the view.
  void AfterViewChange(bool undoable);
  QPoint MousePosition() const;
  QString MainGridReadOut() const;

  std::shared_ptr<CPlsDoc> doc_;
  QTimer scrollRefresh_;
  bool updatingScrollBars_ = false;
  std::optional<double> trackingX_;
  double trackingTime_ = 0;
};

}  // namespace pulsor
