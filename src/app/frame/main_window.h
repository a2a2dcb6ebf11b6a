#pragma once

#include <QMainWindow>
#include <QStringList>
#include <optional>

#include "document/document.h"
#include "view/annotations/annotation_tools.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;

namespace pulsor {

class AnnotationMenus;
class CChildFrame;
class CCursorCalcDlg;
class CColorToolBar;
class CLineToolBar;
class CPlsApp;
class CPlsView;
class PrintCommands;
struct StyleChange;

// The main frame: menus, bars and the area that holds one window per chart.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(CPlsApp* app = nullptr, QWidget* parent = nullptr);
  ~CMainFrame() override;

  QMdiArea* mdiArea() const { return mdiArea_; }
  CChildFrame* ActiveChild() const;
  CPlsView* ActiveView() const;

  // A new chart; unless `askSettings` is off, the new-chart dialog runs once
  // its window is on screen, and cancelling it closes the chart again.
  CChildFrame* NewChart(bool askSettings = true);
  // Opens a chart file in a new window. An empty file is not opened and
  // nothing is said; a file that is no chart is reported.
  CChildFrame* OpenFile(const QString& path);
  bool SaveActive();
  bool SaveActiveAs(const QString& path = QString());

  QStringList recentFiles() const { return recent_; }
  // The cursor list window (hidden until "ｶｰｿﾙ一覧" shows it).
  CCursorCalcDlg* cursorList() const { return cursorList_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Files dropped on the window open as File > Open opens them.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  void CreateStatusBar();
  CChildFrame* AddChild(std::shared_ptr<class CPlsDoc> doc, const QString& path);
  void RunNewChartDialog(CChildFrame* child);
  void OpenWithDialog();
  void AddRecent(const QString& path);
  void RebuildRecentMenu();
  void UpdateCommands();
  // The "[色]" and "[線]" bars, shown and hidden from the View menu.
  void CreateStyleBars();
  // The main tool bar: buttons for the menu commands used most.
  void CreateMainBar();
  // The cursor list window and its command in the View menu.
  void CreateCursorList();
  // A chart window's message to the frame (the kStatus... codes).
  void OnFrameMessage(int code, double value);
  // Another chart window became the active one.
  void ActiveChartChanged();
  // The bars show the active chart's current style.
  void ShowActiveStyle();
  // Panes 1 and 2: the active window's tool picture and move mode.
  void ShowStatusImages();
  void ApplyStyleChange(const StyleChange& change);
  // Every second, and before the frame closes: the active window's editing
  // modes become the ones new windows (and the next start) begin with.
  void KeepActiveModes();
  void ForActiveView(void (CPlsView::*command)());

  CPlsApp* app_;
  QMdiArea* mdiArea_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  // Filled by the import and export commands.
  QMenu* importMenu_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  QMenu* settingsMenu_ = nullptr;
  QLabel* readOut_ = nullptr;
  QLabel* editMode_ = nullptr;
  QLabel* toolPane_ = nullptr;
  QLabel* movePane_ = nullptr;
  CColorToolBar* colorBar_ = nullptr;
  CLineToolBar* lineBar_ = nullptr;
  AnnotationMenus* annotationMenus_ = nullptr;
  PrintCommands* printCommands_ = nullptr;
  CCursorCalcDlg* cursorList_ = nullptr;
  QTimer* modesTimer_ = nullptr;  // 2
  // What the program keeps of the windows' modes besides the settings: the
  // shape selection every window shares, and the bus increment.
  SharedShapeTool shapeTool_;
  int64_t busIncrement_ = 1;
  // The print settings new charts start with: the active chart's, as timer
  // 2 last saw them (none before a chart was active).
  std::optional<PrintSettings> defaultPrint_;
  QStringList recent_;
  int untitledCount_ = 0;
  QList<QAction*> chartActions_;
  QList<QAction*> editActions_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QAction* gridShow_ = nullptr;
  QAction* gridSnap_ = nullptr;
  QAction* edgeSnap_ = nullptr;
  QAction* resetOrigin_ = nullptr;
  QAction* fitSelection_ = nullptr;
  QAction* hideSelected_ = nullptr;
  QAction* hiddenSettings_ = nullptr;
  QAction* clearHidden_ = nullptr;
  QAction* hideRows_ = nullptr;
  QAction* showHiddenRows_ = nullptr;
  QAction* autoRowHeight_ = nullptr;
};

}  // namespace pulsor
