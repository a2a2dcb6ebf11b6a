/*
 * Builds the print commands and the embedded-item commands and runs them on the active chart
 * window. Each menu action is made by Command, which looks up the active view when the action
 * fires, runs one member on it, then calls Update to refresh every enabled state. Update also runs
 * each time the print settings submenu opens. Modal dialogs and questions are shown inside the
 * view's WithTrackingFrozen. Settings changes are marked modified and committed through
 * SettingsChanged, which adds no undo step. The print area, item area and copy commands mark the
 * chart modified before calling the function that makes the change.
 */
#include "app/commands/print_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <ctime>

#include "app/commands/menu_command.h"
#include "app/dialogs/files/print_dialogs.h"
#include "app/frame/app_texts.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "app/platform/chart_printer.h"
#include "app/platform/item_clipboard.h"
#include "app/platform/printer_settings.h"
#include "view/print/embedded_items.h"
#include "view/print/print_layout.h"
#include "view/print/print_texts.h"

namespace pulsor {

namespace {

// The length is passed explicitly, so the view does not need a terminating null.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void ShowMessage(QWidget* parent, std::string_view text) {
  QString shown = Text(text);
  // Messages may carry CRLF line ends; they become plain newlines before the box shows them.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox::warning(parent, Text(ui::AppTitle), shown);
}

// The print settings' questions: the text, then whether the user is sure,
// with はい and いいえ.
bool AskSure(QWidget* parent, const char* caption, const char* text) {
  // The question text comes first, with the AreYouSure line below it.
  QMessageBox box(QMessageBox::Question, Text(caption), Text(text) + "\n" + Text(ui::AreYouSure),
                  QMessageBox::Yes | QMessageBox::No, parent);
  // The buttons take the program's own labels, and Yes is the default so Enter confirms. Any
  // answer other than Yes returns false.
  box.button(QMessageBox::Yes)->setText(Text(ui::YesButton));
  box.button(QMessageBox::No)->setText(Text(ui::NoButton));
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

// The file name the page footers carry: the chart's file without its
// folder, or the window's name for a chart never saved.
std::string FooterFileName(CMainFrame& frame) {
  CChildFrame* child = frame.ActiveChild();
  // With no active window, the footer has no file name.
  if (!child) return {};
  // For example, a chart saved as "/charts/a.pls" gives "a.pls". An unsaved chart gives its window
  // title.
  const QString name = child->path().isEmpty() ? child->DisplayName() : QFileInfo(child->path()).fileName();
  return name.toStdString();
}

// The pages the print dialog asked for; every page unless a range was
// chosen.
PageRange RangeOf(const QPrinter& printer) {
  // A default PageRange means every page. Pages 2 to 4 chosen in the dialog give {2, 4}.
  if (printer.printRange() != QPrinter::PageRange) return {};
  return {printer.fromPage(), printer.toPage()};
}

// A change of what the chart file keeps besides the rows: no undo step, but
// the chart is to be saved, and the windows follow.
void SettingsChanged(CPlsDoc& doc) {
  // The chart is marked modified first, then CommitView lets the windows show the new settings.
  doc.SetModified(true);
  doc.CommitView();
}

}  // namespace

// The frame is the QObject parent, so the frame deletes this object.
PrintCommands::PrintCommands(CMainFrame* frame) : QObject(frame), frame_(frame) {}

QAction* PrintCommands::Command(QMenu* menu, const char* text, const char* name,
                                void (PrintCommands::*run)(CPlsView&)) {
  // Every action made here goes into commands_ and is disabled while no chart window is active.
  QAction* action = AddCommand(menu, text, QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, [this, run] {
    // The view is looked up when the action fires, not when it is created. With no view nothing
    // runs, but Update still refreshes the menu.
    if (CPlsView* view = frame_->ActiveView()) (this->*run)(*view);
    Update();
  });
  commands_.push_back(action);
  return action;
}

void PrintCommands::AddFileCommands(QMenu* fileMenu) {
  // Only Print sits directly in the file menu; the other commands go into the settings submenu.
  Command(fileMenu, ui::MenuPrint, "actionPrint", &PrintCommands::Print);
  QMenu* settings = fileMenu->addMenu(Text(ui::MenuPrintSettings));
  settings->setObjectName("menuPrintSettings");
  Command(settings, ui::MenuPrinter, "actionPrinter", &PrintCommands::Printer);
  Command(settings, ui::MenuPrintScale, "actionPrintScale", &PrintCommands::PrintScale);
  Command(settings, ui::MenuPrintOptions, "actionPrintOptions", &PrintCommands::PrintOptionsCommand);
  settings->addSeparator();
  // PrintArea needs a selection. PrintAreaClear is kept in areaClear_ so Update can enable it only
  // when the chart has a print area.
  selectionCommands_.push_back(Command(settings, ui::MenuPrintArea, "actionPrintArea", &PrintCommands::PrintArea));
  areaClear_ = Command(settings, ui::MenuPrintAreaClear, "actionPrintAreaClear", &PrintCommands::PrintAreaClear);
  connect(settings, &QMenu::aboutToShow, this, &PrintCommands::Update);
}

void PrintCommands::AddEditCommands(QMenu* editMenu) {
  // The separator that ends the clipboard commands.
  QAction* before = nullptr;
  // The scan starts at index 1 so actions[i - 1] always exists. If several places match, the last
  // one wins. If none match, before stays null and insertAction(nullptr, ...) appends at the end.
  const QList<QAction*> actions = editMenu->actions();
  for (qsizetype i = 1; i < actions.size(); ++i) {
    if (actions[i]->objectName() == "editSelectAll" && actions[i - 1]->isSeparator()) before = actions[i - 1];
  }
  // The new separator goes in just ahead of before. The items inserted later also go ahead of
  // before, so the order becomes: clipboard commands, new separator, the three items, the old
  // separator, select all.
  QAction* separator = new QAction(editMenu);
  separator->setSeparator(true);
  editMenu->insertAction(before, separator);
  const struct {
    const char* text;
    const char* name;
    void (PrintCommands::*run)(CPlsView&);
    bool needsSelection;
  } items[] = {
      {ui::MenuCopyAsItem, "actionCopyAsItem", &PrintCommands::CopyAsItem, true},
      {ui::MenuItemArea, "actionItemArea", &PrintCommands::ItemArea, true},
      {ui::MenuItemStyle, "actionItemStyle", &PrintCommands::ItemStyleCommand, false},
  };
  for (const auto& item : items) {
    QAction* action = Command(editMenu, item.text, item.name, item.run);
    // Command appends at the end of the menu. Removing the action and inserting it again moves it
    // ahead of before. Doing this for each item keeps the items in table order.
    editMenu->removeAction(action);
    editMenu->insertAction(before, action);
    if (item.needsSelection) selectionCommands_.push_back(action);
  }
}

void PrintCommands::Update() {
  CPlsView* view = frame_->ActiveView();
  // The selection commands and the area-clear command are also in commands_. This general pass
  // runs first, and the lines below refine it. With no view, the early return leaves them all
  // disabled.
  for (QAction* action : commands_) action->setEnabled(view != nullptr);
  if (!view) return;
  for (QAction* action : selectionCommands_) action->setEnabled(!view->selection().Empty());
  if (areaClear_) areaClear_->setEnabled(HasPrintArea(view->doc()));
}

// ---- The commands ---------------------------------------------------------------------

void PrintCommands::Print(CPlsView& view) {
  CPlsDoc& doc = view.doc();
  // If SetUpPrinter cannot apply the chart's print settings, only a message is shown and no
  // preview opens.
  QPrinter printer(QPrinter::HighResolution);
  if (!SetUpPrinter(doc.printSettings, printer)) {
    ShowMessage(frame_, msg::NoPrinterSettings);
    return;
  }
  // The name is computed once, before the preview. The paint lambda captures it by reference,
  // which holds because the preview dialog lives only within this function.
  const std::string fileName = FooterFileName(*frame_);
  QPrintPreviewDialog preview(&printer, frame_);
  preview.setObjectName("printPreview");
  // Asked once for the preview and once more by its print button.
  connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&doc, &fileName](QPrinter* target) {
    QPainter painter(target);
    // If the painter could not start on the target, nothing is drawn.
    if (!painter.isActive()) return;
    PrintChartOn(painter, *target, doc, PageTexts{PrintDateTime(), fileName}, RangeOf(*target));
  });
  view.WithTrackingFrozen([&preview] { preview.exec(); });
  // A print run may have cut margins that did not fit the paper.
  doc.CommitView();
}

void PrintCommands::Printer(CPlsView& view) {
  CPlsDoc& doc = view.doc();
  QPrinter printer(QPrinter::HighResolution);
  if (!SetUpPrinter(doc.printSettings, printer)) {
    ShowMessage(frame_, msg::NoPrinterSettings);
    return;
  }
  QPageSetupDialog dialog(&printer, frame_);
  dialog.setObjectName("pageSetup");
  bool accepted = false;
  // The printer settings are stored only when the page setup dialog is accepted; a cancel leaves
  // the chart untouched.
  view.WithTrackingFrozen([&] { accepted = dialog.exec() == QDialog::Accepted; });
  if (!accepted) return;
  StorePrinter(printer, doc.printSettings);
  SettingsChanged(doc);
}

void PrintCommands::PrintScale(CPlsView& view) {
  bool sure = false;
  // Only a yes reaches CopyZoomToPrint and the settings change.
  view.WithTrackingFrozen([&] { sure = AskSure(frame_, ui::PrintScaleCaption, ui::PrintScaleText); });
  if (!sure) return;
  CopyZoomToPrint(view.doc());
  SettingsChanged(view.doc());
}

void PrintCommands::PrintOptionsCommand(CPlsView& view) {
  CPlsDoc& doc = view.doc();
  // The dialog is filled from the chart's print settings, and its options are written back only on
  // OK.
  CPrintOptionDlg dialog(PrintOptions::Of(doc.printSettings), frame_);
  bool accepted = false;
  view.WithTrackingFrozen([&] { accepted = dialog.exec() == QDialog::Accepted; });
  if (!accepted) return;
  dialog.options().Store(doc.printSettings);
  SettingsChanged(doc);
}

void PrintCommands::PrintArea(CPlsView& view) {
  // Returns before asking anything when the view has no selection.
  if (view.selection().Empty()) return;
  bool sure = false;
  view.WithTrackingFrozen([&] { sure = AskSure(frame_, ui::PrintAreaCaption, ui::PrintAreaText); });
  if (!sure) return;
  // Modified first, so the windows that the command's commit tells already
  // show the chart as changed.
  view.doc().SetModified(true);
  SetPrintAreaFromSelection(view.doc(), view.selection());
}

void PrintCommands::PrintAreaClear(CPlsView& view) {
  // With no print area, the command returns without asking.
  if (!HasPrintArea(view.doc())) return;
  bool sure = false;
  view.WithTrackingFrozen([&] { sure = AskSure(frame_, ui::PrintAreaClearCaption, ui::PrintAreaClearText); });
  if (!sure) return;
  view.doc().SetModified(true);
  ClearPrintArea(view.doc());
}

void PrintCommands::CopyAsItem(CPlsView& view) {
  CPlsDoc& doc = view.doc();
  std::string message;
  // PartOfSelection may fail with or without a message. An empty message means the command ends
  // silently.
  const std::optional<ChartPart> part = PartOfSelection(doc, view.selection(), &message);
  if (!part) {
    if (!message.empty()) view.WithTrackingFrozen([&] { ShowMessage(frame_, message); });
    return;
  }
  // The copy's record is kept in the chart file.
  doc.SetModified(true);
  // The item view record is named from the current time and is added before the clipboard data is
  // built.
  AddItemView(doc, *part, ItemViewName(std::time(nullptr)));
  std::unique_ptr<QMimeData> data = ItemMimeData(doc, PartItem(doc, *part));
  // The clipboard takes ownership of the released QMimeData.
  QApplication::clipboard()->setMimeData(data.release());
}

void PrintCommands::ItemStyleCommand(CPlsView& view) {
  CPlsDoc& doc = view.doc();
  COleStyleDlg dialog(ItemStyle::Of(doc.displayFlags), frame_);
  bool accepted = false;
  view.WithTrackingFrozen([&] { accepted = dialog.exec() == QDialog::Accepted; });
  if (!accepted) return;
  // The new flags come from applying the dialog's style to the current display flags.
  doc.displayFlags = dialog.style().Apply(doc.displayFlags);
  SettingsChanged(doc);
}

void PrintCommands::ItemArea(CPlsView& view) {
  CPlsDoc& doc = view.doc();
  std::string message;
  // Same selection check as CopyAsItem: failures with an empty message end silently.
  const std::optional<ChartPart> part = PartOfSelection(doc, view.selection(), &message);
  if (!part) {
    if (!message.empty()) view.WithTrackingFrozen([&] { ShowMessage(frame_, message); });
    return;
  }
  // The commit redraws the windows with the new area outlined.
  doc.SetModified(true);
  SetItemArea(doc, *part);
}

}  // namespace pulsor
