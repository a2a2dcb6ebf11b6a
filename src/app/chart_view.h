#pragma once
// The chart window's view: shows one document, keeps the scroll bars, the
// zoom keys and the wheel, the tracking line that follows the mouse with the
// Log column's values, the selection made by pressing and dragging, the
// column and row boundary drags, and the context menu of
// the waveform area and the ruler band. The commands of the time axis, the
// grids, the hidden ranges and the row and column sizes run here, with their
// dialogs.

#include <QAbstractScrollArea>
#include <QPoint>
#include <QTimer>
#include <memory>
#include <optional>

#include "document/document.h"
#include "view/draw.h"
#include "view/geometry.h"
#include "view/selection.h"

class QMenu;

namespace pulsor {

class CPlsView : public QAbstractScrollArea, public DocumentObserver {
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

  // Whole rows are selected (what the row commands work on).
  bool HasRowSelection() const;
  // A time range of some width is selected (what zooming onto the selection
  // and hiding it work on).
  bool HasTimeSelection() const;
  const Selection& selection() const { return selection_; }
  void ClearSelection();

  // The tracking pointer: the x of its line (none while the pointer is
  // outside the waveform area) and the snapped time it reads, relative to
  // the origin.
  std::optional<double> trackingX() const { return tracking_.x; }
  double trackingOffset() const { return tracking_.offset; }

  // The time at the right edge of the view (absolute), where clocks reach.
  double RightEdgeTime() const;

 Q_SIGNALS:
  // The status bar read-out: the selected time range's width, or the main
  // grid.
  void readOutChanged(const QString& text);
  // The selection was made, changed or dropped (commands that need one are
  // enabled by it).
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // What a press with the left button grabbed.
  enum class Drag { None, ColumnBoundary, RowBoundary, Selecting };

  struct TrackingPointer {
    std::optional<double> x;  // the snapped x of the line drawn
    double offset = 0;        // its snapped time, relative to the origin
    QPoint client;            // where the pointer was last seen
    QPoint menuScreen;        // where the last context menu was opened
    bool frozen = false;      // a modal dialog of the view is open
  };

  // Freezes the tracking pointer while a modal dialog of the view is open.
  class FreezeTracking {
   public:
    explicit FreezeTracking(CPlsView& view) : view_(view), was_(view.tracking_.frozen) { view.tracking_.frozen = true; }
    ~FreezeTracking() { view_.tracking_.frozen = was_; }
    FreezeTracking(const FreezeTracking&) = delete;
    FreezeTracking& operator=(const FreezeTracking&) = delete;

   private:
    CPlsView& view_;
    bool was_;
  };

  void OnHorizontalAction(int action);
  void OnVerticalAction(int action);
  void RefreshScrollBars();
  // After a change of zoom, scroll, origin, hidden ranges or columns: clocks
  // follow the view.
  void AfterViewChange(bool undoable);
  QPoint MousePosition() const;
  QString ReadOut() const;
  // After the selection changed: redraw, read-out, command states.
  void SelectionChanged();

  // Tracking pointer.
  void TrackAt(QPoint client);
  // The tracking pointer as a command uses it: its x and time, or the left
  // edge of the waveform area when the pointer has not been over it.
  double CommandTrackingX() const;
  double CommandTrackingOffset() const;
  // Puts the mouse pointer back where the context menu was opened, when the
  // command came from that menu.
  void RestorePointer();
  void JumpAndShow(double target);

  // Context menu of the waveform area and the ruler band.
  void OpenContextMenu(QPoint client, QPoint screen);
  void ZoomAboutTrackingCommand(bool in);
  void SetOriginHereCommand();

  // Mouse over the columns.
  void UpdatePointerShape(QPoint client);
  void ApplyRowHeights(const std::vector<RowHeightChange>& changes);

  std::shared_ptr<CPlsDoc> doc_;
  QTimer scrollRefresh_;
  bool updatingScrollBars_ = false;
  TrackingPointer tracking_;
  bool fromContextMenu_ = false;
  Selection selection_;
  Drag drag_ = Drag::None;
  int dragIndex_ = -1;
  bool dragChanged_ = false;
};

}  // namespace pulsor
