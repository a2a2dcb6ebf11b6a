/*
 * The main window holds the chart windows in an MDI area and builds the menus, tool bars, status
 * panes and cursor list around them. Every chart command acts on ActiveView, which falls back to
 * the last window when none is active. AddChild wires each view: its frame messages reach the bars
 * and panes only while it is active. UpdateCommands enables and checks the actions; it runs on the
 * view's commandStatesChanged, on menu openings, on window activation and on a one-second timer. A
 * second timer, KeepActiveModes, copies the active view's modes into the shared tool state, the
 * defaults for new charts and the application settings. AddRecent keeps the recent-file list,
 * newest first, in QSettings.
 */
#include "app/frame/main_window.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "app/commands/annotation_menus.h"
#include "app/frame/app_texts.h"
#include "app/frame/application.h"
#include "app/dialogs/editing/bus_value_dialog.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/commands/edit_command_table.h"
#include "app/commands/edit_texts.h"
#include "app/commands/import_commands.h"
#include "app/commands/menu_command.h"
#include "app/commands/print_commands.h"
#include "app/commands/compare_command.h"
#include "app/commands/help_commands.h"
#include "app/commands/export_commands.h"
#include "app/dialogs/editing/new_chart_dialog.h"
#include "app/dialogs/measure/cursor_list_window.h"
#include "app/dialogs/editing/signal_dialog.h"
#include "app/frame/status_images.h"
#include "app/frame/style_toolbars.h"
#include "document/document_file.h"
#include "document/document_messages.h"
#include "document/new_chart.h"
#include "document/simple_data_file.h"
#include "document/undo.h"
#include "measure/cursor_list_texts.h"
#include "view/annotations/annotation_commands.h"
#include "view/geometry.h"
#include "view/input/read_outs.h"
#include "view/view_texts.h"

namespace pulsor {

namespace {

// This is the most paths the recent menu and the stored list hold.
constexpr int kRecentFiles = 4;

QString Text(const char* text) { return QString::fromUtf8(text); }

constexpr int kModesInterval = 1000;  // ms, timer 2

}  // namespace

CMainFrame::CMainFrame(CPlsApp* app, QWidget* parent) : QMainWindow(parent), app_(app), mdiArea_(new QMdiArea(this)) {
  setWindowTitle(Text(ui::AppTitle));
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  setAcceptDrops(true);
  // The stored list is cut to kRecentFiles in case it holds more.
  recent_ = QSettings().value("recentFiles").toStringList().mid(0, kRecentFiles);
  CreateMenus();
  CreateStatusBar();
  CreateStyleBars();
  // The cursor list and the style bars must exist before CreateMainBar. It looks up
  // actionCursorList and inserts itself before colorBar_.
  CreateCursorList();
  CreateMainBar();
  // The menus are found by the object names CreateMenus gave them, so this must follow
  // CreateMenus. A renamed menu would arrive here as null.
  annotationMenus_ = new AnnotationMenus(menuBar(), menuBar()->findChild<QMenu*>("menuView"),
                                         menuBar()->findChild<QMenu*>("menuJump"), [this] { return ActiveView(); }, this);
  connect(annotationMenus_, &AnnotationMenus::toolChanged, this, &CMainFrame::ShowStatusImages);
  if (app_) shapeTool_.commentMode = app_->settings().ini.commentMode;
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommands(); });
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &CMainFrame::ActiveChartChanged);
  // This uses cursorList_, both style bars and readOut_ from the Create calls above. With no
  // chart, it only disables the bars and clears the read-out.
  ActiveChartChanged();  // no chart yet
  modesTimer_ = new QTimer(this);
  connect(modesTimer_, &QTimer::timeout, this, &CMainFrame::KeepActiveModes);
  modesTimer_->start(kModesInterval);
  // The states follow every change the chart windows report at once; the
  // timer catches what no window reports (the tracking pointer's "here").
  auto* timer = new QTimer(this);
  timer->setObjectName("commandStateTimer");
  connect(timer, &QTimer::timeout, this, &CMainFrame::UpdateCommands);
  timer->start(1000);
  UpdateCommands();
  resize(1024, 720);
}

// The chart windows go after the menus: their activation and their news
// must no longer reach the command states.
CMainFrame::~CMainFrame() {
  mdiArea_->disconnect(this);
  // This detaches the cursor list from any chart before the views are destroyed with their
  // windows.
  cursorList_->SetChart(nullptr);
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    if (auto* child = qobject_cast<CChildFrame*>(window)) child->view()->disconnect(this);
  }
}

void CMainFrame::CreateMenus() {
  QMenu* file = menuBar()->addMenu(Text(ui::MenuFile));
  file->setObjectName("menuFile");
  // The lambda calls NewChart with its default argument instead of receiving the triggered
  // signal's checked flag.
  connect(AddCommand(file, ui::MenuFileNew, "actionNew"), &QAction::triggered, this, [this] { NewChart(); });
  connect(AddCommand(file, ui::MenuFileOpen, "actionOpen"), &QAction::triggered, this, &CMainFrame::OpenWithDialog);
  QAction* close = AddCommand(file, ui::MenuFileClose, "actionClose");
  // Closing goes through CChildFrame::closeEvent, so unsaved changes are asked about first.
  connect(close, &QAction::triggered, mdiArea_, &QMdiArea::closeActiveSubWindow);
  QAction* save = AddCommand(file, ui::MenuFileSave, "actionSave");
  connect(save, &QAction::triggered, this, &CMainFrame::SaveActive);
  QAction* saveAs = AddCommand(file, ui::MenuFileSaveAs, "actionSaveAs");
  connect(saveAs, &QAction::triggered, this, [this] { SaveActiveAs(); });
  // UpdateCommands enables every action in chartActions_ only while a chart exists.
  chartActions_ << close << save << saveAs;
  file->addSeparator();
  importMenu_ = file->addMenu(Text(ui::MenuFileImport));
  importMenu_->setObjectName("menuImport");
  AddImportCommands(*this, *importMenu_, app_);
  exportMenu_ = file->addMenu(Text(ui::MenuFileExport));
  exportMenu_->setObjectName("menuExport");
  settingsMenu_ = file->addMenu(Text(ui::MenuFileExportSettings));
  settingsMenu_->setObjectName("menuExportSettings");
  AddExportCommands(this, exportMenu_, settingsMenu_);
  AddCompareCommand(*this, *file);
  file->addSeparator();
  printCommands_ = new PrintCommands(this);
  printCommands_->AddFileCommands(file);
  file->addSeparator();
  recentMenu_ = file->addMenu(Text(ui::MenuFileRecent));
  RebuildRecentMenu();
  file->addSeparator();
  QAction* exit = AddCommand(file, ui::MenuFileExit, "actionExit");
  exit->setShortcut(QKeySequence::Quit);
  connect(exit, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar()->addMenu(Text(ui::MenuEdit));
  edit->setObjectName("menuEdit");
  undo_ = AddCommand(edit, ui::MenuUndo, "actionUndo");
  // Undo and redo act on the active chart's document. Their enabling follows CanUndo and CanRedo
  // in UpdateCommands.
  connect(undo_, &QAction::triggered, this, [this] {
    if (CPlsView* view = ActiveView()) view->doc().Undo();
  });
  redo_ = AddCommand(edit, ui::MenuRedo, "actionRedo");
  connect(redo_, &QAction::triggered, this, [this] {
    if (CPlsView* view = ActiveView()) view->doc().Redo();
  });
  chartActions_ << undo_ << redo_;
  edit->addSeparator();
  // This fills editActions_, which UpdateEditCommands later enables against the active view.
  AddEditMenuCommands(edit, [this] { return ActiveView(); }, editActions_);
  printCommands_->AddEditCommands(edit);
  QMenu* generate = AddGeneratorMenu(menuBar(), [this] { return ActiveView(); }, editActions_);

  QMenu* view = menuBar()->addMenu(Text(ui::MenuView));
  view->setObjectName("menuView");
  // A command of the active chart's view, added to `menu`.
  auto viewCommand = [this](QMenu* menu, const char* text, const QString& name, void (CPlsView::*command)()) {
    QAction* action = AddCommand(menu, text, name);
    connect(action, &QAction::triggered, this, [this, command] { ForActiveView(command); });
    chartActions_ << action;
    return action;
  };
  zoomIn_ = viewCommand(view, ui::MenuZoomIn, "actionZoomIn", &CPlsView::ZoomInCommand);
  zoomOut_ = viewCommand(view, ui::MenuZoomOut, "actionZoomOut", &CPlsView::ZoomOutCommand);
  // Inside a chart the same keys zoom about the mouse; the view takes them.
  zoomIn_->setShortcutContext(Qt::WidgetShortcut);
  zoomOut_->setShortcutContext(Qt::WidgetShortcut);
  viewCommand(view, ui::MenuFitChart, "actionFitChart", &CPlsView::FitChartCommand);
  fitSelection_ = viewCommand(view, ui::MenuFitSelection, "actionFitSelection", &CPlsView::FitSelectionCommand);
  view->addSeparator();
  QMenu* jump = view->addMenu(Text(ui::MenuJump));
  jump->setObjectName("menuJump");
  viewCommand(jump, ui::MenuJumpToOrigin, "actionJumpToOrigin", &CPlsView::JumpToOriginCommand);
  viewCommand(jump, ui::MenuJumpToTime, "actionJumpToTime", &CPlsView::JumpToTimeCommand);
  viewCommand(jump, ui::MenuJumpRelative, "actionJumpRelative", &CPlsView::JumpRelativeCommand);
  resetOrigin_ = viewCommand(view, ui::ContextResetOrigin, "actionResetOrigin", &CPlsView::ResetOriginCommand);
  view->addSeparator();

  QMenu* grid = view->addMenu(Text(ui::MenuGrid));
  grid->setObjectName("menuGrid");
  gridShow_ = viewCommand(grid, ui::MenuGridShow, "actionGridShow", &CPlsView::ToggleGridShowCommand);
  gridSnap_ = viewCommand(grid, ui::MenuGridSnap, "actionGridSnap", &CPlsView::ToggleGridSnapCommand);
  edgeSnap_ = viewCommand(grid, ui::MenuEdgeSnap, "actionEdgeSnap", &CPlsView::ToggleEdgeSnapCommand);
  // Triggering flips the check, but ForActiveView's UpdateCommands then resets it from the
  // document's grid and snap flags.
  for (QAction* toggle : {gridShow_, gridSnap_, edgeSnap_}) toggle->setCheckable(true);
  grid->addSeparator();
  viewCommand(grid, ui::MenuGridWidth, "actionGridWidth", &CPlsView::GridWidthCommand);
  viewCommand(grid, ui::MenuGridExpert, "actionGridExpert", &CPlsView::GridExpertCommand);

  QMenu* hidden = view->addMenu(Text(ui::MenuHiddenRanges));
  hidden->setObjectName("menuHiddenRanges");
  hideSelected_ =
      viewCommand(hidden, ui::MenuHideSelectedRange, "actionHideSelectedRange", &CPlsView::HideSelectedRangeCommand);
  viewCommand(hidden, ui::MenuHideTypedRange, "actionAddHiddenRange", &CPlsView::AddHiddenRangeCommand);
  hiddenSettings_ = viewCommand(hidden, ui::MenuHiddenRangeSettings, "actionHiddenRangeSettings",
                                &CPlsView::HiddenRangeSettingsCommand);
  clearHidden_ = viewCommand(hidden, ui::MenuReleaseAllHiddenRanges, "actionClearHiddenRanges",
                             &CPlsView::ClearHiddenRangesCommand);
  view->addSeparator();

  hideRows_ = viewCommand(view, ui::MenuHideRows, "actionHideRows", &CPlsView::HideRowsCommand);
  showHiddenRows_ =
      viewCommand(view, ui::MenuShowAllHiddenRows, "actionShowAllHiddenRows", &CPlsView::ShowAllHiddenRowsCommand);
  autoRowHeight_ = viewCommand(view, ui::MenuAutoRowHeight, "actionAutoRowHeight", &CPlsView::AutoRowHeightCommand);
  viewCommand(view, ui::MenuAutoColumnWidth, "actionAutoColumnWidth", &CPlsView::AutoColumnWidthCommand);

  QMenu* window = menuBar()->addMenu(Text(ui::MenuWindow));
  connect(window->addAction(Text(ui::MenuWindowCascade)), &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
  connect(window->addAction(Text(ui::MenuWindowTile)), &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
  AddHelpMenu(*this, *menuBar());
  // Each of these menus refreshes the command states just before it opens.
  for (QMenu* menu : {file, edit, generate, view, jump, grid, hidden}) {
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
  }
}

void CMainFrame::CreateStatusBar() {
  readOut_ = new QLabel(this);
  readOut_->setObjectName("readOut");
  readOut_->setMinimumWidth(320);
  // Pane 0 holds the edit modes (messages cover it while they show), panes
  // 1 and 2 the tool and move-mode pictures, pane 3 the read-out.
  editMode_ = new QLabel(this);
  editMode_->setObjectName("editMode");
  // A stretch of 1 lets the edit-mode pane take the spare width, while the permanent panes stay at
  // the right.
  statusBar()->addWidget(editMode_, 1);
  toolPane_ = new QLabel(this);
  toolPane_->setObjectName("toolPane");
  toolPane_->setMinimumWidth(76);
  toolPane_->setPixmap(ToolStatusImage(ToolPicture::None));
  movePane_ = new QLabel(this);
  movePane_->setObjectName("movePane");
  movePane_->setMinimumWidth(76);
  movePane_->setPixmap(MoveModeStatusImage(false));
  statusBar()->addPermanentWidget(toolPane_);
  statusBar()->addPermanentWidget(movePane_);
  statusBar()->addPermanentWidget(readOut_);
}

void CMainFrame::CreateStyleBars() {
  colorBar_ = new CColorToolBar(this);
  lineBar_ = new CLineToolBar(this);
  addToolBar(Qt::TopToolBarArea, colorBar_);
  addToolBar(Qt::TopToolBarArea, lineBar_);
  connect(colorBar_, &CColorToolBar::attributeChanged, this, &CMainFrame::ApplyStyleChange);
  connect(lineBar_, &CLineToolBar::attributeChanged, this, &CMainFrame::ApplyStyleChange);
  QMenu* view = menuBar()->findChild<QMenu*>("menuView");
  if (!view) return;
  view->addSeparator();
  const std::pair<QToolBar*, const char*> bars[] = {{colorBar_, ui::MenuColorBar}, {lineBar_, ui::MenuLineBar}};
  for (const auto& [bar, text] : bars) {
    QAction* toggle = bar->toggleViewAction();
    toggle->setText(Text(text));
    // The object names let CreateMainBar and other lookups find these actions by name.
    toggle->setObjectName(bar == colorBar_ ? "actionColorBar" : "actionLineBar");
    view->addAction(toggle);
  }
}

void CMainFrame::CreateMainBar() {
  // The main tool bar: buttons of menu commands, which keep their enabling.
  auto* main = new QToolBar(this);
  main->setObjectName("mainToolBar");
  main->setMovable(false);
  const std::pair<const char*, std::pair<const char*, QStyle::StandardPixmap>> buttons[] = {
      {"actionNew", {"document-new", QStyle::SP_FileIcon}},
      {"actionOpen", {"document-open", QStyle::SP_DialogOpenButton}},
      {"actionSave", {"document-save", QStyle::SP_DialogSaveButton}},
      {nullptr, {}},
      {"actionPrint", {"document-print", QStyle::SP_FileDialogDetailedView}},
      {nullptr, {}},
      {"actionUndo", {"edit-undo", QStyle::SP_ArrowBack}},
      {"actionRedo", {"edit-redo", QStyle::SP_ArrowForward}},
      {nullptr, {}},
      {"actionZoomIn", {"zoom-in", QStyle::SP_ArrowUp}},
      {"actionZoomOut", {"zoom-out", QStyle::SP_ArrowDown}},
      {nullptr, {}},
      {"actionCursorList", {"view-list-details", QStyle::SP_FileDialogListView}},
  };
  // A null name marks a separator.
  for (const auto& [name, icon] : buttons) {
    if (!name) {
      main->addSeparator();
      continue;
    }
    QAction* action = menuBar()->findChild<QAction*>(name);
    // An action not under the menu bar is looked for among the frame's children. One found in
    // neither gets no button.
    if (!action) action = findChild<QAction*>(name);
    if (!action) continue;
    // An icon the action already has is kept. Otherwise the theme icon is used, falling back to
    // the style's standard icon.
    if (action->icon().isNull()) action->setIcon(QIcon::fromTheme(icon.first, style()->standardIcon(icon.second)));
    main->addAction(action);
  }
  // First in the bar area, before the style bars.
  insertToolBar(colorBar_, main);
}

void CMainFrame::CreateCursorList() {
  cursorList_ = new CCursorCalcDlg(this);
  // OnFrameMessage ignores this with no active chart, so the alert shows only while a chart is
  // open.
  connect(cursorList_, &CCursorCalcDlg::alertChanged, this, [this](bool on) { OnFrameMessage(kStatusAlert, on); });
  QMenu* view = menuBar()->findChild<QMenu*>("menuView");
  if (!view) return;
  QAction* toggle = AddCommand(view, ui::MenuCursorList, "actionCursorList");
  toggle->setCheckable(true);
  connect(toggle, &QAction::triggered, cursorList_, [this](bool on) {
    // The list takes the active chart before showing, so it never opens on a stale one.
    cursorList_->SetChart(ActiveView());
    cursorList_->setVisible(on);
  });
  // The check follows the list however it is shown or hidden, not only through this action.
  connect(cursorList_, &CCursorCalcDlg::shownChanged, toggle, &QAction::setChecked);
}

void CMainFrame::OnFrameMessage(int code, double value) {
  // With no active chart every code is dropped. Only kStatusSelection uses `value`, and unknown
  // codes are ignored.
  CPlsView* view = ActiveView();
  if (!view) return;
  const CPlsDoc& doc = view->doc();
  switch (code) {
    case kStatusColorBar: colorBar_->ShowStyle(doc.currentStyle); break;
    case kStatusSelection: readOut_->setText(QString::fromStdString(StatusReadOut(doc, value))); break;
    case kStatusLineBar: lineBar_->ShowStyle(doc.currentStyle); break;
    case kStatusRefresh: readOut_->setText(QString::fromStdString(MainGridReadOut(doc))); break;
    case kStatusAlert: lineBar_->ShowAlert(cursorList_->alert()); break;
    case kStatusFontControlsOff: colorBar_->setEnabled(false); break;
    case kStatusFontControlsOn: colorBar_->setEnabled(true); break;
    case kStatusMoveMode:
    case kStatusToolImage: ShowStatusImages(); break;
    default: break;
  }
}

void CMainFrame::ActiveChartChanged() {
  CPlsView* view = ActiveView();
  cursorList_->SetChart(view);
  // With no chart there is nothing for the bars to change or the read-out
  // to tell.
  colorBar_->setEnabled(view != nullptr);
  lineBar_->setEnabled(view != nullptr);
  if (!view) {
    readOut_->clear();
    lineBar_->ShowAlert(false);
    return;
  }
  // The selection's width is the value the read-out shows.
  OnFrameMessage(kStatusSelection, view->selection().Width());
  editMode_->setText(QString::fromStdString(EditModeReadOut(view->eraseMode(), view->pasteMode())));
  ShowActiveStyle();
  ShowStatusImages();
  annotationMenus_->Update();
}

void CMainFrame::ShowActiveStyle() {
  CPlsView* view = ActiveView();
  if (!view) return;
  colorBar_->ShowStyle(view->doc().currentStyle);
  lineBar_->ShowStyle(view->doc().currentStyle);
}

void CMainFrame::ShowStatusImages() {
  CPlsView* view = ActiveView();
  if (!view) return;
  // A view without annotations shows the empty tool picture.
  const ToolPicture tool = view->annotations() ? ToolPictureOf(view->annotations()->tools()) : ToolPicture::None;
  toolPane_->setPixmap(ToolStatusImage(tool));
  movePane_->setPixmap(MoveModeStatusImage(view->moveMode()));
}

void CMainFrame::ApplyStyleChange(const StyleChange& change) {
  CPlsView* view = ActiveView();
  if (!view) return;
  // The style change runs as an edit, and the bars then reread currentStyle to show what the
  // document took.
  view->RunEdit([&change](EditCommandContext& ctx) { return ApplyStyleAttribute(ctx, change); });
  ShowActiveStyle();
}

void CMainFrame::KeepActiveModes() {
  CPlsView* view = ActiveView();
  // An import hands its view a new chart without activating anything.
  cursorList_->SetChart(view);
  if (!view) return;
  const bool selecting = view->annotations() && view->annotations()->tools().SelectToolArmed();
  // The shared comment mode becomes the select tool or none, following whether the active view's
  // select tool is armed.
  shapeTool_.commentMode = selecting ? DRAW_TOOL_SELECT : DRAW_TOOL_NONE;
  busIncrement_ = view->busIncrement();
  // busIncrement_ and defaultPrint_ are what AddChild and NewChart hand to the next chart.
  defaultPrint_ = view->doc().printSettings;
  if (app_) {
    IniSettings& ini = app_->settings().ini;
    // Boolean modes are stored as 1 or 0.
    ini.moveMode = view->moveMode() ? 1 : 0;
    ini.edgeMoveInfinite = view->followMode() ? 1 : 0;
    ini.eraseWaveMode = view->eraseMode();
    ini.pasteMode = view->pasteMode();
    ini.commentMode = shapeTool_.commentMode;
  }
  // Each tick refreshes the alert, move-mode and tool pictures, which no window reports on its
  // own.
  OnFrameMessage(kStatusAlert, 0);
  OnFrameMessage(kStatusMoveMode, view->moveMode() ? 1 : 0);
  OnFrameMessage(kStatusToolImage, 0);
  annotationMenus_->Update();
}

void CMainFrame::UpdateCommands() {
  CPlsView* view = ActiveView();
  // All chart actions first follow whether a chart exists. The lines below then refine some of
  // them, so they must come after.
  for (QAction* action : chartActions_) action->setEnabled(view != nullptr);
  UpdateExportCommands(exportMenu_, settingsMenu_, view);
  UpdateEditCommands(editActions_, view);
  printCommands_->Update();
  if (!view) return;
  const CPlsDoc& doc = view->doc();
  undo_->setEnabled(doc.CanUndo());
  redo_->setEnabled(doc.CanRedo());
  zoomIn_->setEnabled(CanZoomIn(doc));
  zoomOut_->setEnabled(CanZoomOut(doc));
  // Reset origin is offered only when the origin has moved from time 0.
  resetOrigin_->setEnabled(doc.timeAxis.originTime != 0);
  fitSelection_->setEnabled(view->HasTimeSelection());
  hideSelected_->setEnabled(view->HasTimeSelection());
  // Typing a range in is how the first one gets there; the list and its
  // release need ranges to work on.
  hiddenSettings_->setEnabled(!doc.timeAxis.hiddenRanges.empty());
  clearHidden_->setEnabled(!doc.timeAxis.hiddenRanges.empty());
  const bool hasGrid = !doc.timeAxis.grids.empty();
  // The checks use only the first grid. A chart with no grids shows both unchecked.
  gridShow_->setChecked(hasGrid && doc.timeAxis.grids.front().show != 0);
  gridSnap_->setChecked(hasGrid && doc.timeAxis.grids.front().snap != 0);
  edgeSnap_->setChecked(doc.timeAxis.edgeSnap != 0);
  hideRows_->setEnabled(view->HasRowSelection());
  autoRowHeight_->setEnabled(view->HasRowSelection());
  // A row with height 0 counts as hidden.
  showHiddenRows_->setEnabled(std::any_of(doc.signals.begin(), doc.signals.end(),
                                          [](const CSignal& row) { return row.rowHeight == 0; }));
}

void CMainFrame::ForActiveView(void (CPlsView::*command)()) {
  if (CPlsView* view = ActiveView()) (view->*command)();
  UpdateCommands();
}

CChildFrame* CMainFrame::ActiveChild() const {
  QMdiSubWindow* window = mdiArea_->activeSubWindow();
  // When no window is active, the last one in the list stands in.
  if (!window && !mdiArea_->subWindowList().isEmpty()) window = mdiArea_->subWindowList().back();
  return qobject_cast<CChildFrame*>(window);
}

CPlsView* CMainFrame::ActiveView() const {
  CChildFrame* child = ActiveChild();
  return child ? child->view() : nullptr;
}

CChildFrame* CMainFrame::AddChild(std::shared_ptr<CPlsDoc> doc, const QString& path) {
  // The counter grows with every window, opened files included. New, open, new gives untitled
  // numbers 1 and 3, because the opened file took 2 but shows its file name.
  QString untitled = Text(ui::UntitledBase) + QString::number(++untitledCount_);
  auto* child = new CChildFrame(doc, untitled);
  mdiArea_->addSubWindow(child);
  if (!path.isEmpty()) child->setPath(path);
  CPlsView* view = child->view();
  connect(view, &CPlsView::editModeChanged, editMode_, &QLabel::setText);
  // Only the active window speaks for the bars and panes.
  connect(view, &CPlsView::frameMessage, this, [this, view](int code, double value) {
    if (view == ActiveView()) OnFrameMessage(code, value);
  });
  // The view is the context, so these connections end with the view.
  connect(view, &CPlsView::rowSettingsRequested, view,
          [view](int row) { RunChangeRowDialog(view, view->doc(), row, view->RightEdgeTime()); });
  connect(view, &CPlsView::addRowRequested, view, [view](int index) {
    AddedRow added;
    if (!RunAddRowDialog(view, view->doc(), index, view->RightEdgeTime(), &added)) return;
    // The formula's dialog opens once the double-click that asked for the
    // row is done with.
    if (added.formula != FormulaTool::None) {
      QTimer::singleShot(0, view, [view, added] { OpenFormulaOnNewRow(*view, added); });
    }
  });
  // All views share one shapeTool_, so the comment mode set in KeepActiveModes reaches every
  // chart.
  view->UseAnnotations(&shapeTool_);
  view->SetBusValuePrompt(new QtBusValuePrompt(view));
  if (app_) view->UseSettings(&app_->settings());
  view->SetBusIncrement(busIncrement_);
  // Shortcuts work without a menu being opened, so the commands' states
  // cannot wait for one (nor for the timer).
  connect(view, &CPlsView::commandStatesChanged, this, &CMainFrame::UpdateCommands);
  child->showMaximized();
  child->view()->setFocus();
  // The capacity is set before the reset, and the reset leaves the chart's building steps out of
  // the undo history.
  if (app_) doc->history().SetCapacity(UndoCapacity(app_->settings().config.undoDepth));
  doc->ResetHistory();
  UpdateCommands();
  return child;
}

CChildFrame* CMainFrame::NewChart(bool askSettings) {
  auto doc = std::make_shared<CPlsDoc>();
  doc->ResetDocument();
  // A new chart takes the print settings KeepActiveModes last copied from a chart.
  if (defaultPrint_) doc->printSettings = *defaultPrint_;
  CChildFrame* child = AddChild(doc, QString());
  if (askSettings) {
    // The dialog runs once the empty chart is on screen.
    QTimer::singleShot(100, child, [this, child] { RunNewChartDialog(child); });
  }
  return child;
}

void CMainFrame::RunNewChartDialog(CChildFrame* child) {
  static const ConfigFile kNoConfig;
  const ConfigFile& config = app_ ? app_->settings().config : kNoConfig;
  CNewChartDlg dialog(config, this);
  if (dialog.exec() != QDialog::Accepted) {
    // The flag is cleared first, so the close does not ask to save an empty chart the user just
    // rejected.
    child->doc().SetModified(false);
    child->close();
    return;
  }
  CPlsDoc& doc = child->doc();
  // A negative preset index means no preset. Any other index picks an entry of config.sets.
  if (dialog.presetIndex() >= 0) ApplyInitialSettingSet(doc, config.sets[static_cast<size_t>(dialog.presetIndex())]);
  ApplySpeedChoice(doc, SpeedChoices[static_cast<size_t>(dialog.speedIndex())]);
  // The history is reset after the dialog's settings, so they cannot be undone.
  doc.ResetHistory();
  doc.CommitView();
  // A preset gives the chart its own colour for new rows and shapes.
  OnFrameMessage(kStatusColorBar, 0);
}

CChildFrame* CMainFrame::OpenFile(const QString& path) {
  // A file that an import reads (a VCD, say) opens as that import does; its
  // chart window comes once the reader is done.
  if (ImportFile(*this, app_, path)) return nullptr;
  auto doc = std::make_shared<CPlsDoc>();
  const bool simpleData = IsSimpleDataPath(path.toStdString());
  ReadResult result =
      simpleData ? LoadSimpleDataFile(*doc, path.toStdString()) : LoadDocumentFile(*doc, path.toStdString());
  // An empty read returns without a window or a message.
  if (result.status == ReadStatus::Empty) return nullptr;
  if (!result.ok()) {
    QMessageBox::warning(this, Text(ui::AppTitle), QString::fromStdString(result.message));
    return nullptr;
  }
  // The absolute path keeps one recent entry per file, however the path was written.
  CChildFrame* child = AddChild(doc, QFileInfo(path).absoluteFilePath());
  // This runs after AddChild, because it needs the view's right edge time.
  child->view()->doc().ExtendClocks(child->view()->RightEdgeTime());
  doc->ResetHistory();
  // Resetting the history and the flag after the clock extension leaves a freshly opened chart
  // with no undo step and no " *".
  doc->SetModified(false);
  AddRecent(QFileInfo(path).absoluteFilePath());
  // A simple data file sets the chart's edge angle: the line bar shows it.
  if (simpleData) OnFrameMessage(kStatusLineBar, 0);
  return child;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // A drag is accepted only if every URL is a local file.
  if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
    event->acceptProposedAction();
  }
}

void CMainFrame::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    // Files open one by one. A failing file shows its own message and the rest still open.
    if (url.isLocalFile()) OpenFile(url.toLocalFile());
  }
  event->acceptProposedAction();
}

void CMainFrame::OpenWithDialog() {
  QString filters = Text(ui::FilterChart) + ";;" + Text(ui::FilterSimpleData) + ";;" + Text(ui::FilterAll);
  QString path = QFileDialog::getOpenFileName(this, QString(), QString(), filters);
  if (!path.isEmpty()) OpenFile(path);
}

bool CMainFrame::SaveActive() {
  CChildFrame* child = ActiveChild();
  if (!child) return false;
  // A chart never saved goes through the dialog instead.
  if (child->path().isEmpty()) return SaveActiveAs();
  return child->SaveTo(child->path());
}

bool CMainFrame::SaveActiveAs(const QString& givenPath) {
  CChildFrame* child = ActiveChild();
  if (!child) return false;
  QString path = givenPath;
  if (path.isEmpty()) {
    QString filter;
    path = QFileDialog::getSaveFileName(this, QString(), child->SaveName(),
                                        Text(ui::FilterChart) + ";;" + Text(ui::FilterSimpleData), &filter);
    if (path.isEmpty()) return false;
    // A suffix is added only when the name has none. "a" becomes "a.pzd" under the simple-data
    // filter and "a.pzt" otherwise.
    if (QFileInfo(path).suffix().isEmpty()) path += filter == Text(ui::FilterSimpleData) ? ".pzd" : ".pzt";
  }
  if (!child->SaveTo(path)) return false;
  // A path joins the recent list only after a successful save.
  AddRecent(QFileInfo(path).absoluteFilePath());
  return true;
}

void CMainFrame::AddRecent(const QString& path) {
  // Removing the path before prepending moves a known path to the top. With [b, a, c, d], adding a
  // gives [a, b, c, d]; adding e then gives [e, a, b, c].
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
    // The "&1" to "&4" prefixes give the items digit accelerators, and the tooltip holds the full
    // path.
    QAction* action = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setToolTip(path);
    connect(action, &QAction::triggered, this, [this, path] { OpenFile(path); });
  }
  // The submenu is disabled while the list is empty.
  recentMenu_->setEnabled(!recent_.isEmpty());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The active chart's modes reach the settings before its window goes.
  KeepActiveModes();
  mdiArea_->closeAllSubWindows();
  // Any child whose MaySave was cancelled stays open, and the frame then refuses to close.
  if (!mdiArea_->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace pulsor
