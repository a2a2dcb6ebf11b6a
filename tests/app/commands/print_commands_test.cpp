// The print commands of the file menu and the item commands of the edit
// menu, run through their actions in a real main window; questions,
// dialogs and the preview answered from a timer as a user would.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include "../chart_fixture.h"
#include "../modal_script.h"
#include "../print_chart.h"
#include "app/platform/item_clipboard.h"
#include "document/document_file.h"
#include "view/print/embedded_items.h"
#include "view/print/print_layout.h"
#include "view/print/print_texts.h"

namespace pulsor {
namespace {

using modal::Answer;
using modal::ClickOk;
using modal::Field;
using modal::ModalScript;

// Drives the print commands of the file menu and the item commands of the edit menu through their
// actions in a real main window, then checks what each leaves in the chart's print settings, time
// axis, item records, display flags, modified flag and the clipboard. Run mimics a menu opening:
// the file menu's aboutToShow pass sets which actions are enabled, and only an enabled action is
// triggered. Each question box or dialog the command opens is answered by the next step of a
// ModalScript, and a stepsLeft of zero shows that every expected modal came up. Question builds
// the text a confirmation shows: the command's own text, a newline, then the shared are-you-sure
// line.
std::string Question(const char* text) { return std::string(text) + "\n" + ui::AreYouSure; }

// Fixture over the chart window test; frame_ is the main window it provides, and each test opens
// its own chart.
class PrintCommandsTest : public testing::ChartWindowTest {
 protected:
  QAction* Action(const char* name) {
    // A missing action fails the test here but still returns null, so Run can report it as not
    // runnable instead of crashing.
    auto* action = frame_->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name;
    return action;
  }

  // Runs the command as its menu would: the enabling pass, then the action
  // when it is enabled. Gives whether it was.
  bool Run(const char* name) {
    // This one pass also updates the edit menu's item commands: the tests below read their enabled
    // state after emitting only the file menu's signal.
    Q_EMIT frame_->findChild<QMenu*>("menuFile")->aboutToShow();
    QAction* action = Action(name);
    // Returning false without triggering lets a test assert that a command is unavailable in the
    // current state.
    if (!action || !action->isEnabled()) return false;
    action->trigger();
    return true;
  }

  // Selects row `row` as a whole, as a click on its number does.
  static void SelectRow(CPlsView* view, int row) {
    // The click goes through the viewport as a real mouse event; the assertion confirms it
    // produced a whole-row selection rather than a time range.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, testing::YInRow(row)));
    ASSERT_TRUE(view->HasRowSelection());
  }

  // A time range over rows, as a drag in the waveform area makes it.
  static void SelectTimes(CPlsView* view, double fromNs, double toNs, int row1, int row2) {
    // Written straight into the view's selection, bypassing the mouse; times are given in
    // nanoseconds and scaled by kNs. row1 may be below row2, as the print area test passes 2 then
    // 1.
    Selection& selection = view->input().selection();
    selection.kind = SelectionKind::TimeOverRows;
    selection.time1 = fromNs * testing::kNs;
    selection.time2 = toNs * testing::kNs;
    selection.row1 = row1;
    selection.row2 = row2;
  }
};

TEST_F(PrintCommandsTest, CommandsSitInTheFileAndEditMenus) {
  auto* file = frame_->findChild<QMenu*>("menuFile");
  auto* settings = frame_->findChild<QMenu*>("menuPrintSettings");
  auto* edit = frame_->findChild<QMenu*>("menuEdit");
  ASSERT_TRUE(file && settings && edit);
  EXPECT_TRUE(file->actions().contains(Action("actionPrint")));
  EXPECT_TRUE(file->actions().contains(settings->menuAction()));
  EXPECT_EQ(settings->title(), QString::fromUtf8(ui::MenuPrintSettings));
  QStringList names;
  for (QAction* action : settings->actions()) names << action->objectName();
  // The empty name is the separator between the page settings and the print area commands.
  EXPECT_EQ(names, (QStringList{"actionPrinter", "actionPrintScale", "actionPrintOptions", "", "actionPrintArea",
                                "actionPrintAreaClear"}));
  EXPECT_EQ(Action("actionPrint")->shortcut(), QKeySequence("Ctrl+P"));
  // The item commands follow the clipboard commands.
  const QList<QAction*> items = edit->actions();
  const qsizetype del = items.indexOf(frame_->findChild<QAction*>("editDelete"));
  ASSERT_GE(del, 0);
  // Checks that all four following entries exist before they are indexed.
  ASSERT_LT(del + 4, items.size());
  EXPECT_TRUE(items[del + 1]->isSeparator());
  EXPECT_EQ(items[del + 2]->objectName(), "actionCopyAsItem");
  EXPECT_EQ(items[del + 3]->objectName(), "actionItemArea");
  EXPECT_EQ(items[del + 4]->objectName(), "actionItemStyle");

  // Without a chart nothing runs; with one, what needs a selection waits for it.
  EXPECT_FALSE(Run("actionPrint"));
  CPlsView* view = OpenChart();
  Q_EMIT file->aboutToShow();
  for (const char* name : {"actionPrint", "actionPrinter", "actionPrintScale", "actionPrintOptions", "actionItemStyle"}) {
    EXPECT_TRUE(Action(name)->isEnabled()) << name;
  }
  // These four act on a selection or an existing print area, and a freshly opened chart has
  // neither.
  for (const char* name : {"actionPrintArea", "actionPrintAreaClear", "actionCopyAsItem", "actionItemArea"}) {
    EXPECT_FALSE(Action(name)->isEnabled()) << name;
  }
  SelectRow(view, 1);
  Q_EMIT file->aboutToShow();
  for (const char* name : {"actionPrintArea", "actionCopyAsItem", "actionItemArea"}) {
    EXPECT_TRUE(Action(name)->isEnabled()) << name;
  }
}

TEST_F(PrintCommandsTest, PrintAreaSetAndClearedAfterTheQuestion) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  SelectTimes(view, 20, 60, 2, 1);
  {
    // Answering No must leave the chart without an area and unmodified.
    ModalScript script({Answer(Question(ui::PrintAreaText), QMessageBox::No)});
    ASSERT_TRUE(Run("actionPrintArea"));
    EXPECT_EQ(script.stepsLeft(), 0u);
  }
  EXPECT_FALSE(HasPrintArea(doc));
  EXPECT_FALSE(doc.IsModified());
  {
    ModalScript script({Answer(Question(ui::PrintAreaText), QMessageBox::Yes)});
    ASSERT_TRUE(Run("actionPrintArea"));
    EXPECT_EQ(script.stepsLeft(), 0u);
  }
  const PrintSettings& s = doc.printSettings;
  EXPECT_EQ(s.areaTimeSet, 1);
  EXPECT_EQ(s.areaRowsSet, 1);
  EXPECT_EQ(s.areaStart, 20 * testing::kNs);
  EXPECT_EQ(s.areaEnd, 60 * testing::kNs);
  // The rows were selected as 2 then 1; the stored area puts them in order, first 1 and last 2.
  EXPECT_EQ(s.areaFirstRow, 1);
  EXPECT_EQ(s.areaLastRow, 2);
  EXPECT_TRUE(doc.IsModified());

  // With the selection gone, the clear command still runs because it depends only on the stored
  // area.
  view->ClearSelection();
  {
    ModalScript script({Answer(Question(ui::PrintAreaClearText), QMessageBox::Yes)});
    ASSERT_TRUE(Run("actionPrintAreaClear"));  // needs the area, not a selection
    EXPECT_EQ(script.stepsLeft(), 0u);
  }
  EXPECT_FALSE(HasPrintArea(doc));
  Q_EMIT frame_->findChild<QMenu*>("menuFile")->aboutToShow();
  // Once cleared, there is no area left, so clearing is disabled again.
  EXPECT_FALSE(Action("actionPrintAreaClear")->isEnabled());
}

TEST_F(PrintCommandsTest, PrintScaleTakesTheWindowsZoom) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // The print zoom must differ first, or copying the window's zoom would not be observable.
  ASSERT_NE(doc.timeAxis.printTickTime, doc.timeAxis.tickTime);
  ModalScript script({Answer(Question(ui::PrintScaleText), QMessageBox::Yes)});
  ASSERT_TRUE(Run("actionPrintScale"));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(doc.timeAxis.printTickTime, doc.timeAxis.tickTime);
  EXPECT_EQ(doc.timeAxis.printTickSpacing, doc.timeAxis.tickSpacing);
  EXPECT_TRUE(doc.IsModified());
}

// A margin that is no number of millimetres keeps the dialog open; what is
// entered then is stored.
TEST_F(PrintCommandsTest, PrintOptionsRefuseABadMarginAndStoreGoodValues) {
  CPlsDoc& doc = OpenChart()->doc();
  // The first step enters a negative margin; AfterMessage expects the refusal message and then the
  // same dialog again, which the second step fills with valid values.
  ModalScript script({[](QWidget* dialog) {
    Field<QLineEdit>(dialog, "marginTop")->setText("-3");
    ClickOk(dialog);
  }, modal::AfterMessage(msg::PrintMarginEntry, [](QWidget* dialog) {
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "CPrintOptionDlg");
    Field<QLineEdit>(dialog, "marginTop")->setText("15.5");
    Field<QLineEdit>(dialog, "marginRight")->setText("0");
    Field<QLineEdit>(dialog, "title")->setText("Timing");
    Field<QComboBox>(dialog, "frameWidth")->setCurrentIndex(2);
    Field<QComboBox>(dialog, "frameStyle")->setCurrentIndex(1);
    Field<QComboBox>(dialog, "fontHeight")->setEditText("16");
    Field<QCheckBox>(dialog, "bold")->setChecked(true);
    Field<QCheckBox>(dialog, "monochrome")->setChecked(false);
    Field<QCheckBox>(dialog, "printDate")->setChecked(false);
    ClickOk(dialog);
  })});
  ASSERT_TRUE(Run("actionPrintOptions"));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  const PrintSettings& s = doc.printSettings;
  EXPECT_EQ(s.marginTop, 15.5);
  EXPECT_EQ(s.marginRight, 0.0);
  // Fields that were not edited are expected at their prior values: a bottom margin of 10 and file
  // name printing on.
  EXPECT_EQ(s.marginBottom, 10.0);
  EXPECT_EQ(s.title, "Timing");
  // Index 2 of the frame width list maps to width 4, and the bold box maps to weight 700.
  EXPECT_EQ(s.pageFrameWidth, 4);
  EXPECT_EQ(s.pageFrameStyle, 1);
  EXPECT_EQ(s.fontHeight, 16);
  EXPECT_EQ(s.fontWeight, 700);
  EXPECT_EQ(s.monochrome, 0);
  EXPECT_EQ(s.printDate, 0);
  EXPECT_EQ(s.printFileName, 1);
  EXPECT_TRUE(doc.IsModified());
}

// The clipboard gets the item as PNG, as SVG and as the chart; the chart
// keeps a record of the copy.
TEST_F(PrintCommandsTest, CopyAsItemPutsThreeFormatsOnTheClipboard) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  SelectTimes(view, 10, 50, 0, 1);
  ASSERT_TRUE(Run("actionCopyAsItem"));
  ASSERT_EQ(doc.itemViews.size(), 1u);
  const SItemView& record = doc.itemViews.front();
  // The record's name is expected to be exactly fourteen digits.
  EXPECT_EQ(record.name.size(), 14u);
  EXPECT_EQ(record.name.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(record.firstRow, 0);
  EXPECT_EQ(record.leftTime, 10 * testing::kNs);
  EXPECT_TRUE(doc.IsModified());

  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // The expected picture size is computed independently from the stored record, so the PNG and the
  // SVG view box must both match it.
  const ItemBinding item{record.width, record.height, record.firstRow, record.leftTime, record.timePerPixel};
  const TextExtent extent = ItemExtent(doc, item);
  const QImage png = QImage::fromData(data->data("image/png"), "PNG");
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(extent.width, extent.height));
  QSvgRenderer svg(data->data("image/svg+xml"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, extent.width, extent.height));
  const QByteArray chart = data->data(kChartMimeType);
  CPlsDoc pasted;
  // The chart format is parsed back as a full document: all three signals and the same item record
  // must survive.
  ASSERT_TRUE(ReadDocument(pasted, std::string_view(chart.constData(), static_cast<size_t>(chart.size()))).ok());
  EXPECT_EQ(pasted.signals.size(), 3u);
  EXPECT_EQ(pasted.itemViews, doc.itemViews);

  // A range over all rows of a chart without rows copies nothing and says so.
  CPlsView* empty = OpenChart({});
  Selection& selection = empty->input().selection();
  selection.kind = SelectionKind::TimeOverAllRows;
  selection.time1 = 0;
  selection.time2 = 10 * testing::kNs;
  ModalScript script({modal::ExpectMessage(msg::NoRowsToCopy)});
  ASSERT_TRUE(Run("actionCopyAsItem"));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_TRUE(empty->doc().itemViews.empty());
}

TEST_F(PrintCommandsTest, ItemStyleAndItemArea) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  // A preset flag must be kept when the dialog adds its own.
  doc.displayFlags = ITEM_NO_AREA_BORDER;
  ModalScript script({[](QWidget* dialog) {
    EXPECT_TRUE(Field<QCheckBox>(dialog, "showRuler")->isChecked());
    Field<QCheckBox>(dialog, "showRuler")->setChecked(false);
    Field<QCheckBox>(dialog, "outerFrame")->setChecked(true);
    ClickOk(dialog);
  }});
  ASSERT_TRUE(Run("actionItemStyle"));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(doc.displayFlags, ITEM_NO_AREA_BORDER | ITEM_HIDE_RULER | ITEM_OUTER_FRAME);
  EXPECT_TRUE(doc.IsModified());

  SelectRow(view, 2);
  std::string message;
  // The expected part size is taken before the command so it can be compared with what the command
  // stores.
  const std::optional<ChartPart> part = PartOfSelection(doc, view->selection(), &message);
  ASSERT_TRUE(part.has_value());
  ASSERT_TRUE(Run("actionItemArea"));
  EXPECT_EQ(doc.itemWidth, part->width);
  EXPECT_EQ(doc.itemHeight, part->height);
  EXPECT_EQ(doc.firstRow, 2);
}

// The preview shows every page of the chart; the window's chart is as it
// was once it closes.
TEST_F(PrintCommandsTest, PreviewShowsEveryPrintedPage) {
  CPlsView* view = OpenChart();
  CPlsDoc& doc = view->doc();
  testing::MakePrintChart(doc);
  // The view is committed and the modified flag reset so the values captured next are a clean
  // baseline.
  doc.CommitView();
  doc.SetModified(false);
  const int32_t width = doc.viewWidth;
  const double left = doc.timeAxis.leftTime;
  int pages = -1;
  ModalScript script({[&pages](QWidget* dialog) {
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(preview, nullptr);
    pages = preview->pageCount();
    // Cancel closes the preview after its page count is read; pages stays -1 if this step never
    // runs.
    modal::Cancel(dialog);
  }});
  ASSERT_TRUE(Run("actionPrint"));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(pages, testing::kPrintChartPages);
  EXPECT_EQ(doc.viewWidth, width);
  EXPECT_EQ(doc.timeAxis.leftTime, left);
  // The view's width, scroll position and the first signal's colour must all be unchanged after
  // the preview closes.
  EXPECT_EQ(doc.signals[0].color, testing::kRed);
}

// The page setup starts from the chart's printer and keeps what it ends with.
TEST_F(PrintCommandsTest, PrinterSetupKeepsThePrinterInTheChart) {
  CPlsDoc& doc = OpenChart()->doc();
  // The printer fields are preset so the test can show the setup dialog starts from them; OK
  // without changes must keep them, with one copy.
  doc.printSettings.devEnable = 1;
  doc.printSettings.devPaperSize = 1;  // Letter
  doc.printSettings.devOrientation = 2;
  ModalScript script({ClickOk});
  ASSERT_TRUE(Run("actionPrinter"));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(doc.printSettings.devEnable, 1);
  EXPECT_EQ(doc.printSettings.devPaperSize, 1);
  EXPECT_EQ(doc.printSettings.devOrientation, 2);
  EXPECT_EQ(doc.printSettings.devCopies, 1);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace pulsor
