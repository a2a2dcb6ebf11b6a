/*
 * The main frame holds one MDI subwindow per chart, builds the File, View and Window menus, and
 * keeps a status-bar label that any chart view can fill with its read-out. Every chart opens
 * through AddChild, whether it is new or read from a file; the caller then resets the document's
 * history, so setting the chart up is never an undoable step. The View commands act on the active
 * chart through ForActiveView. UpdateCommands sets which commands are enabled or checked from the
 * active chart's document. It runs when a window is activated, before the File and View menus
 * open, after each view command, and once a second from a timer. Recent files are stored in
 * QSettings under "recentFiles", and the Recent menu is rebuilt each time they change.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include "app/app_texts.h"
#include "app/application.h"
#include "app/chart_view.h"
#include "app/child_frame.h"
#include "app/new_chart_dialog.h"
#include "document/document_file.h"
#include "document/document_messages.h"
#include "document/new_chart.h"
#include "view/geometry.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

// The stored list is cut to this length when it is loaded, and AddRecent trims it after each
// insertion.
constexpr int kRecentFiles = 4;

QString Text(const char* text) { return QString::fromUtf8(text); }

// Menu texts carry their shortcut after a tab; Qt wants it separately.
QAction* AddCommand(QMenu* menu, const char* text, const QString& name) {
  // A text such as "&Open\tCtrl+O" gives the label "&Open" and the shortcut Ctrl+O; a text with no
  // tab gets no shortcut.
  QString label = Text(text);
  QString shortcut;
  int tab = label.indexOf('\t');
  if (tab >= 0) {
    shortcut = label.mid(tab + 1);
    label = label.left(tab);
  }
  QAction* action = menu->addAction(label);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
  return action;
}

}  // namespace

CMainFrame::CMainFrame(CPlsApp* app, QWidget* parent) : QMainWindow(parent), app_(app), mdiArea_(new QMdiArea(this)) {
  setWindowTitle(Text(ui::AppTitle));
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  recent_ = QSettings().value("recentFiles").toStringList().mid(0, kRecentFiles);
  CreateMenus();
  CreateStatusBar();
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });
  // Polling each second keeps enabled and checked states current after changes made inside a view,
  // such as zooming by key, which trigger no menu action.
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
  timer->start(1000);
  UpdateCommands();
  resize(1024, 720);
}

void CMainFrame::CreateMenus() {
  QMenu* file = menuBar()->addMenu(Text(ui::MenuFile));
  file->setObjectName("menuFile");
  connect(AddCommand(file, ui::MenuFileNew, "actionNew"), &QAction::triggered, this, [this] { NewChart(); });
  connect(AddCommand(file, ui::MenuFileOpen, "actionOpen"), &QAction::triggered, this, &CMainFrame::OpenWithDialog);
  QAction* close = AddCommand(file, ui::MenuFileClose, "actionClose");
  connect(close, &QAction::triggered, mdiArea_, &QMdiArea::closeActiveSubWindow);
  QAction* save = AddCommand(file, ui::MenuFileSave, "actionSave");
  connect(save, &QAction::triggered, this, &CMainFrame::SaveActive);
  QAction* saveAs = AddCommand(file, ui::MenuFileSaveAs, "actionSaveAs");
  connect(saveAs, &QAction::triggered, this, [this] { SaveActiveAs(); });
  // Actions listed in chartActions_ are disabled whenever no chart window exists.
  chartActions_ << close << save << saveAs;
  file->addSeparator();
  recentMenu_ = file->addMenu(Text(ui::MenuFileRecent));
  RebuildRecentMenu();
  file->addSeparator();
  QAction* exit = AddCommand(file, ui::MenuFileExit, "actionExit");
  // The platform's standard quit key replaces any shortcut parsed from the text.
  exit->setShortcut(QKeySequence::Quit);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* view = menuBar()->addMenu(Text(ui::MenuView));
  view->setObjectName("menuView");
  zoomIn_ = AddCommand(view, ui::MenuZoomIn, "actionZoomIn");
  zoomOut_ = AddCommand(view, ui::MenuZoomOut, "actionZoomOut");
  // Inside a chart the same keys zoom about the mouse; the view takes them.
  zoomIn_->setShortcutContext(Qt::WidgetShortcut);
  zoomOut_->setShortcutContext(Qt::WidgetShortcut);
  connect(zoomIn_, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::ZoomInCommand); });
  connect(zoomOut_, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::ZoomOutCommand); });
  QAction* fit = AddCommand(view, ui::MenuFitChart, "actionFitChart");
  connect(fit, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::FitChartCommand); });
  resetOrigin_ = AddCommand(view, ui::ContextResetOrigin, "actionResetOrigin");
  connect(resetOrigin_, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::ResetOriginCommand); });
  QMenu* grid = view->addMenu(Text(ui::MenuGrid));
  gridShow_ = AddCommand(grid, ui::MenuGridShow, "actionGridShow");
  gridSnap_ = AddCommand(grid, ui::MenuGridSnap, "actionGridSnap");
  edgeSnap_ = AddCommand(grid, ui::MenuEdgeSnap, "actionEdgeSnap");
  // Their check marks come from the document in UpdateCommands: a click toggles the document, and
  // ForActiveView then rereads the state.
  for (QAction* toggle : {gridShow_, gridSnap_, edgeSnap_}) toggle->setCheckable(true);
  connect(gridShow_, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::ToggleGridShowCommand); });
  connect(gridSnap_, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::ToggleGridSnapCommand); });
  connect(edgeSnap_, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::ToggleEdgeSnapCommand); });
  QMenu* hidden = view->addMenu(Text(ui::MenuHiddenRanges));
  clearHidden_ = AddCommand(hidden, ui::MenuReleaseAllHiddenRanges, "actionClearHiddenRanges");
  connect(clearHidden_, &QAction::triggered, this, [this] { ForActiveView(&CPlsView::ClearHiddenRangesCommand); });
  chartActions_ << zoomIn_ << zoomOut_ << fit << resetOrigin_ << gridShow_ << gridSnap_ << edgeSnap_ << clearHidden_;

  QMenu* window = menuBar()->addMenu(Text(ui::MenuWindow));
  // The Window commands are not in chartActions_, so they stay enabled even with no chart open.
  connect(window->addAction(Text(ui::MenuWindowCascade)), &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
  connect(window->addAction(Text(ui::MenuWindowTile)), &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
  for (QMenu* menu : {file, view}) connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
}

void CMainFrame::CreateStatusBar() {
  readOut_ = new QLabel(this);
  readOut_->setObjectName("readOut");
  readOut_->setMinimumWidth(320);
  statusBar()->addPermanentWidget(readOut_);
}

void CMainFrame::UpdateCommands() {
  CPlsView* view = ActiveView();
  // Every chart action is first enabled or disabled by whether a view exists; the lines below then
  // narrow some of them for the active document.
  for (QAction* action : chartActions_) action->setEnabled(view != nullptr);
  if (!view) return;
  const CPlsDoc& doc = view->doc();
  zoomIn_->setEnabled(CanZoomIn(doc));
  zoomOut_->setEnabled(CanZoomOut(doc));
  resetOrigin_->setEnabled(doc.timeAxis.originTime != 0);
  clearHidden_->setEnabled(!doc.timeAxis.hiddenRanges.empty());
  // Only the first grid drives both check marks, and front() needs the time axis to hold at least
  // one grid.
  gridShow_->setChecked(doc.timeAxis.grids.front().show != 0);
  gridSnap_->setChecked(doc.timeAxis.grids.front().snap != 0);
  edgeSnap_->setChecked(doc.timeAxis.edgeSnap != 0);
}

void CMainFrame::ForActiveView(void (CPlsView::*command)()) {
  // With no active view the command is skipped, but the menu states are still refreshed.
  if (CPlsView* view = ActiveView()) (view->*command)();
  UpdateCommands();
}

CChildFrame* CMainFrame::ActiveChild() const {
  QMdiSubWindow* window = mdiArea_->activeSubWindow();
  // When no subwindow is active, for example while focus is in a dialog, the last subwindow in the
  // area's list is used, so the commands still reach a chart.
  if (!window && !mdiArea_->subWindowList().isEmpty()) window = mdiArea_->subWindowList().back();
  return qobject_cast<CChildFrame*>(window);
}

CPlsView* CMainFrame::ActiveView() const {
  CChildFrame* child = ActiveChild();
  return child ? child->view() : nullptr;
}

CChildFrame* CMainFrame::AddChild(std::shared_ptr<CPlsDoc> doc, const QString& path) {
  // The counter only grows and is used even for charts that then get a path, so untitled names
  // never repeat within a session.
  QString untitled = Text(ui::UntitledBase) + QString::number(++untitledCount_);
  auto* child = new CChildFrame(doc, untitled);
  mdiArea_->addSubWindow(child);
  if (!path.isEmpty()) child->setPath(path);
  // Every view feeds the same label, so the read-out shows whichever view last reported.
  connect(child->view(), &CPlsView::readOutChanged, readOut_, &QLabel::setText);
  child->showMaximized();
  child->view()->setFocus();
  doc->ResetHistory();
  UpdateCommands();
  return child;
}

CChildFrame* CMainFrame::NewChart(bool askSettings) {
  auto doc = std::make_shared<CPlsDoc>();
  doc->ResetDocument();
  CChildFrame* child = AddChild(doc, QString());
  if (askSettings) {
    // The dialog runs once the empty chart is on screen.
    QTimer::singleShot(100, child, [this, child] { RunNewChartDialog(child); });
  }
  return child;
}

void CMainFrame::RunNewChartDialog(CChildFrame* child) {
  // Without an application a static empty configuration is used, so the reference stays valid
  // during the dialog.
  static const ConfigFile kNoConfig;
  const ConfigFile& config = app_ ? app_->settings().config : kNoConfig;
  CNewChartDlg dialog(config, this);
  if (dialog.exec() != QDialog::Accepted) {
    // Cancelling discards the chart, so it is marked unmodified before it is closed.
    child->doc().SetModified(false);
    child->close();
    return;
  }
  CPlsDoc& doc = child->doc();
  // A negative preset index means no preset was chosen; the speed choice is applied in every case.
  if (dialog.presetIndex() >= 0) ApplyInitialSettingSet(doc, config.sets[static_cast<size_t>(dialog.presetIndex())]);
  ApplySpeedChoice(doc, SpeedChoices[static_cast<size_t>(dialog.speedIndex())]);
  // The chosen settings become the starting state, not undoable edits.
  doc.ResetHistory();
  doc.CommitView();
}

CChildFrame* CMainFrame::OpenFile(const QString& path) {
  auto doc = std::make_shared<CPlsDoc>();
  ReadResult result = LoadDocumentFile(*doc, path.toStdString());
  // An empty file returns nullptr without any message; other failures are reported.
  if (result.status == ReadStatus::Empty) return nullptr;
  if (!result.ok()) {
    QMessageBox::warning(this, Text(ui::AppTitle), QString::fromStdString(result.message));
    return nullptr;
  }
  CChildFrame* child = AddChild(doc, QFileInfo(path).absoluteFilePath());
  // The clocks are extended to the view's right edge only after the window exists, because that
  // edge depends on the view. The history and modified flag are then reset, so this extension does
  // not count as an edit.
  child->view()->doc().ExtendClocks(child->view()->RightEdgeTime());
  doc->ResetHistory();
  doc->SetModified(false);
  AddRecent(QFileInfo(path).absoluteFilePath());
  return child;
}

void CMainFrame::OpenWithDialog() {
  QString filters = Text(ui::FilterChart) + ";;" + Text(ui::FilterSimpleData) + ";;" + Text(ui::FilterAll);
  QString path = QFileDialog::getOpenFileName(this, QString(), QString(), filters);
  // A cancelled dialog gives an empty path, and nothing happens.
  if (!path.isEmpty()) OpenFile(path);
}

bool CMainFrame::SaveActive() {
  CChildFrame* child = ActiveChild();
  if (!child) return false;
  // A chart that has never been saved goes through the Save As dialog.
  if (child->path().isEmpty()) return SaveActiveAs();
  return child->SaveTo(child->path());
}

bool CMainFrame::SaveActiveAs(const QString& givenPath) {
  CChildFrame* child = ActiveChild();
  if (!child) return false;
  QString path = givenPath;
  if (path.isEmpty()) {
    path = QFileDialog::getSaveFileName(this, QString(), child->DisplayName(), Text(ui::FilterChart));
    if (path.isEmpty()) return false;
    // ".pzt" is added only to a name chosen in the dialog that has no suffix; a path passed in by
    // the caller is used as given.
    if (QFileInfo(path).suffix().isEmpty()) path += ".pzt";
  }
  if (!child->SaveTo(path)) return false;
  AddRecent(QFileInfo(path).absoluteFilePath());
  return true;
}

void CMainFrame::AddRecent(const QString& path) {
  // Removing before prepending moves an existing entry to the front without duplicating it. For
  // example, [a,b,c,d] plus c gives [c,a,b,d], and plus e gives [e,a,b,c,d] trimmed to [e,a,b,c].
  recent_.removeAll(path);
  recent_.prepend(path);
  while (recent_.size() > kRecentFiles) recent_.removeLast();
  QSettings().setValue("recentFiles", recent_);
  RebuildRecentMenu();
}

void CMainFrame::RebuildRecentMenu() {
  recentMenu_->clear();
  for (int i = 0; i < recent_.size(); ++i) {
    QString path = recent_[i];
    // Entries are numbered &1 to &4 as keyboard mnemonics and show only the file name; the tooltip
    // holds the full path, and the lambda keeps its own copy of the path.
    QAction* action = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setToolTip(path);
    connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
  }
  recentMenu_->setEnabled(!recent_.isEmpty());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Each child may refuse to close; if any subwindow remains, the close of the main frame is
  // refused too.
  mdiArea_->closeAllSubWindows();
  if (!mdiArea_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace pulsor
