#pragma once

#include <QMainWindow>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

namespace pulsor {

class CChildFrame;
class CPlsApp;
class CPlsView;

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

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void CreateStatusBar();
  CChildFrame* AddChild(std::shared_ptr<class CPlsDoc> doc, const QString& path);
  void RunNewChartDialog(CChildFrame* child);
  void OpenWithDialog();
  void AddRecent(const QString& path);
  void RebuildRecentMenu();
  void UpdateCommands();
  void ForActiveView(void (CPlsView::*command)());

  CPlsApp* app_;
  QMdiArea* mdiArea_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  // Filled by the import and export commands.
  QMenu* importMenu_ = nullptr;
  QMenu* exportMenu_ = nullptr;
  QMenu* settingsMenu_ = nullptr;
  QLabel* readOut_ = nullptr;
  QStringList recent_;
  int untitledCount_ = 0;
  QList<QAction*> chartActions_;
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
