// The dialogs of the annotations and cursors, driven as a user drives them:
// fields typed, buttons clicked, message boxes answered, offscreen.

#include "app/dialogs/view/annotation_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "../view/annotation_chart.h"
#include "model/messages.h"
#include "view/annotations/annotation_messages.h"
#include "modal_script.h"

namespace pulsor {
namespace {

using namespace modal;
using testing::kNs;

// Turns the UTF-8 captions and texts into QStrings for comparison.
QString Text(const char* text) { return QString::fromUtf8(text); }

// The annotation chart (three logic rows, 10 pixels per ns) with its first
// state in the history.
class AnnotationDialogsTest : public ::testing::Test {
 protected:
  // Each test builds its own chart, so no test sees another's annotations or history.
  void SetUp() override { testing::MakeAnnotationChart(doc); }

  // How many undo steps the chart took since SetUp (or the last reset).
  int Steps() const { return doc.history().current(); }

  // Starts from the chart's mark style, so a test mark carries the look that new marks take. The
  // time is given in ns.
  SMark Mark(const char* label, double ns) const {
    SMark mark = doc.markStyle;
    mark.label = label;
    mark.time = ns * kNs;
    return mark;
  }
  std::vector<std::string> MarkLabels() const {
    std::vector<std::string> labels;
    for (const SMark& mark : doc.marks) labels.push_back(mark.label);
    return labels;
  }

  CPlsDoc doc;
};

// ---- Text boxes --------------------------------------------------------------------------

TEST_F(AnnotationDialogsTest, TextBoxStoresTheLinesAndTheOpaqueFlag) {
  // The text box is stored with CR LF line breaks. The dialog shows LF and stores CR LF again.
  SComment box;
  box.type = SHAPE_TEXT_BOX;
  box.text = "one\r\ntwo";
  SComment line;
  line.type = SHAPE_LINE;
  doc.comments = {box, line};
  // Resetting the history makes Steps count only what the dialogs commit.
  doc.ResetHistory();

  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Text(ui::TextBoxCaption));
        auto* text = Field<QPlainTextEdit>(dialog, "text");
        EXPECT_EQ(text->toPlainText(), "one\ntwo");
        EXPECT_EQ(Field<QCheckBox>(dialog, "opaque")->text(), Text(ui::TextBoxOpaque));
        text->setPlainText("first\nsecond\nthird");
        Field<QCheckBox>(dialog, "opaque")->setChecked(true);
        ClickOk(dialog);
      },
      [](QWidget* dialog) {
        Field<QPlainTextEdit>(dialog, "text")->setPlainText("dropped");
        Cancel(dialog);
      },
  });
  // The first script step types three lines and checks the box. The second step belongs to the
  // next call and cancels it.
  ASSERT_TRUE(RunTextBoxDialog(nullptr, doc, 0));
  EXPECT_EQ(doc.comments[0].text, "first\r\nsecond\r\nthird");
  EXPECT_EQ(doc.comments[0].opaque, 1);
  EXPECT_EQ(Steps(), 1);

  // A cancelled dialog returns false and leaves both the text and the history as they were.
  EXPECT_FALSE(RunTextBoxDialog(nullptr, doc, 0));
  EXPECT_EQ(doc.comments[0].text, "first\r\nsecond\r\nthird");
  // A line has no text, and there is no third shape: nothing opens.
  EXPECT_FALSE(RunTextBoxDialog(nullptr, doc, 1));
  EXPECT_FALSE(RunTextBoxDialog(nullptr, doc, 2));
  EXPECT_EQ(Steps(), 1);
  // No steps left and no unexpected dialog prove that the two calls just above opened nothing.
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);

  doc.Undo();
  EXPECT_EQ(doc.comments[0].text, "one\r\ntwo");
  EXPECT_EQ(doc.comments[0].opaque, 0);
}

// ---- Marks -------------------------------------------------------------------------------

TEST_F(AnnotationDialogsTest, AddMarkPutsTheLabelledMarkInTimeOrder) {
  // With the origin at 5 ns, a tracking time of 20 ns puts the new mark at 5 + 20 = 25 ns.
  doc.timeAxis.originTime = 5 * kNs;
  doc.marks = {Mark("early", 10), Mark("late", 40)};
  doc.markStyle.color = 0x00FF00;
  doc.markStyle.flags = kMarkShowLine;
  doc.ResetHistory();

  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Text(ui::AddMarkCaption));
        EXPECT_EQ(Field<QLineEdit>(dialog, "label")->text(), "");
        QTest::keyClicks(Field<QLineEdit>(dialog, "label"), "mid");
        ClickOk(dialog);
      },
      [](QWidget* dialog) { Cancel(dialog); },
  });
  ASSERT_TRUE(RunAddMarkDialog(nullptr, doc, 20 * kNs));
  // 25 ns falls between 10 and 40, so the mark is inserted in the middle instead of added at the
  // end.
  ASSERT_EQ(MarkLabels(), (std::vector<std::string>{"early", "mid", "late"}));
  const SMark& added = doc.marks[1];
  EXPECT_DOUBLE_EQ(added.time, 25 * kNs);  // the tracking time is relative to the origin
  // Colour and flags come from markStyle, so a new mark takes the chart's default look.
  EXPECT_EQ(added.color, 0x00FF00);
  EXPECT_EQ(added.flags, kMarkShowLine);
  EXPECT_EQ(Steps(), 1);

  EXPECT_FALSE(RunAddMarkDialog(nullptr, doc, 30 * kNs));
  EXPECT_EQ(doc.marks.size(), 3u);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(AnnotationDialogsTest, DeleteMarkRemovesTheChosenMark) {
  doc.marks = {Mark("a", 10), Mark("b", 20), Mark("c", 30)};
  doc.ResetHistory();
  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), Text(ui::DeleteMarkCaption));
    auto* marks = Field<QListWidget>(dialog, "marks");
    ASSERT_EQ(marks->count(), 3);
    // Each list entry shows the label followed by the time in parentheses.
    EXPECT_EQ(marks->item(1)->text(), "b (20ns)");
    marks->setCurrentRow(1);
    ClickOk(dialog);
  }});
  ASSERT_TRUE(RunDeleteMarkDialog(nullptr, doc));
  EXPECT_EQ(MarkLabels(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(AnnotationDialogsTest, DeleteAllMarksAsksFirst) {
  doc.marks = {Mark("a", 10), Mark("b", 20)};
  doc.ResetHistory();
  // The first step only clicks Delete all. The question box that opens is handled by the second
  // step.
  ModalScript script({
      [](QWidget* dialog) { Field<QPushButton>(dialog, "deleteAll")->click(); },
      [](QWidget* box) {
        // No: the dialog stays, nothing went; then ask again and say yes.
        Answer(msg::DeleteAllMarksQuestion, QMessageBox::No)(box);
        // The question box has closed by the time this queued call runs, so the active modal
        // widget is the delete dialog again, and Delete all can be asked a second time.
        QTimer::singleShot(0, [] {
          QWidget* dialog = QApplication::activeModalWidget();
          ASSERT_NE(qobject_cast<QDialog*>(dialog), nullptr);
          EXPECT_EQ(dialog->windowTitle(), Text(ui::DeleteMarkCaption));
          Field<QPushButton>(dialog, "deleteAll")->click();
        });
      },
      Answer(msg::DeleteAllMarksQuestion, QMessageBox::Yes),
  });
  ASSERT_TRUE(RunDeleteMarkDialog(nullptr, doc));
  EXPECT_TRUE(doc.marks.empty());
  // Everything was removed in one step, and a single Undo brings both marks back.
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  doc.Undo();
  EXPECT_EQ(doc.marks.size(), 2u);
}

TEST_F(AnnotationDialogsTest, MarkSettingsRefuseAnUnreadablePositionAndStayOpen) {
  doc.marks = {Mark("a", 10), Mark("b", 20)};
  doc.ResetHistory();
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Text(ui::MarkSettingsCaption));
        EXPECT_EQ(Field<QLineEdit>(dialog, "label")->text(), "a");
        EXPECT_EQ(Field<QLineEdit>(dialog, "position")->text(), "10ns");
        EXPECT_EQ(Field<QComboBox>(dialog, "lineWidth")->currentText(), "1");
        EXPECT_TRUE(Field<QCheckBox>(dialog, "showLine")->isChecked());
        EXPECT_FALSE(Field<QCheckBox>(dialog, "setAsDefault")->isChecked());
        EXPECT_EQ(Field<QCheckBox>(dialog, "setAsDefault")->text(), Text(ui::MarkSetAsDefault));
        Field<QLineEdit>(dialog, "label")->setText("moved");
        // "soon" cannot be read as a time. The next step expects the message first, then the
        // dialog still open with the text kept.
        Field<QLineEdit>(dialog, "position")->setText("soon");
        ClickOk(dialog);
      },
      AfterMessage(msg::PositionEntry,
                   [](QWidget* dialog) {
                     EXPECT_EQ(dialog->windowTitle(), Text(ui::MarkSettingsCaption));
                     EXPECT_EQ(Field<QLineEdit>(dialog, "position")->text(), "soon");
                     Field<QLineEdit>(dialog, "position")->setText("30ns");
                     Field<QComboBox>(dialog, "lineWidth")->setCurrentIndex(2);  // 4
                     Field<QComboBox>(dialog, "lineStyle")->setCurrentIndex(1);
                     Field<QCheckBox>(dialog, "showLine")->setChecked(false);
                     Field<QCheckBox>(dialog, "setAsDefault")->setChecked(true);
                     ClickOk(dialog);
                   }),
  });
  ASSERT_TRUE(RunMarkSettingsDialog(nullptr, doc, 0));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  // The mark moved to 30 ns, past b at 20 ns, and the list was sorted again, so it now comes last.
  ASSERT_EQ(MarkLabels(), (std::vector<std::string>{"b", "moved"}));
  const SMark& moved = doc.marks[1];
  EXPECT_DOUBLE_EQ(moved.time, 30 * kNs);
  EXPECT_EQ(moved.lineWidth, 4);
  EXPECT_EQ(moved.lineStyle, 1);
  // With the show-line box cleared, the stored flags hold only the label and frame bits.
  EXPECT_EQ(moved.flags, kMarkShowLabel | kMarkLabelFrame);
  // The look new marks take.
  EXPECT_EQ(doc.markStyle.lineWidth, 4);
  EXPECT_EQ(doc.markStyle.flags, kMarkShowLabel | kMarkLabelFrame);
  EXPECT_EQ(Steps(), 1);

  // Only two marks exist, so index 2 opens no dialog and returns false.
  EXPECT_FALSE(RunMarkSettingsDialog(nullptr, doc, 2));  // no such mark: nothing opens
}

TEST_F(AnnotationDialogsTest, MarkJumpListsEveryMarkAndGivesTheChosenOne) {
  // Eleven marks, 0 to 100 ns in steps of 10, so the last entry reads "10 (100ns)".
  for (int i = 0; i < 11; ++i) doc.marks.push_back(Mark(std::to_string(i).c_str(), 10.0 * i));
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Text(ui::MarkJumpCaption));
        auto* marks = Field<QListWidget>(dialog, "marks");
        ASSERT_EQ(marks->count(), 11);
        EXPECT_EQ(marks->item(10)->text(), "10 (100ns)");
        marks->setCurrentRow(10);
        ClickOk(dialog);
      },
      [](QWidget* dialog) {
        auto* marks = Field<QListWidget>(dialog, "marks");
        marks->setCurrentRow(9);
        Q_EMIT marks->itemDoubleClicked(marks->item(9));  // a double-click chooses
      },
      [](QWidget* dialog) { Cancel(dialog); },
  });
  // OK returns the selected row, a double-click returns the row clicked, and Cancel returns
  // nullopt.
  EXPECT_EQ(RunMarkJumpDialog(nullptr, doc), std::optional<int>(10));
  EXPECT_EQ(RunMarkJumpDialog(nullptr, doc), std::optional<int>(9));
  EXPECT_EQ(RunMarkJumpDialog(nullptr, doc), std::nullopt);
  EXPECT_EQ(script.unexpected(), 0);
}

// ---- Cursors -----------------------------------------------------------------------------

TEST_F(AnnotationDialogsTest, CursorSettingsStoreTheFieldsAndTypedWidth) {
  // 5 to 25 ns in row A, off its change points.
  SCursor cursor = NewCursor(doc, CURSOR_WIDTH, 5 * kNs, 0);
  cursor.time2 = 25 * kNs;
  AddCursor(doc, cursor);
  doc.ResetHistory();

  ModalScript script({[](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), Text(ui::CursorSettingsCaption));
    // The width shown is 25 − 5 = 20 ns.
    EXPECT_EQ(Field<QLineEdit>(dialog, "width")->text(), "20ns");
    EXPECT_EQ(Field<QComboBox>(dialog, "type")->currentText(), Text(ui::CursorTypes[0]));
    EXPECT_TRUE(Field<QCheckBox>(dialog, "showWidth")->isChecked());
    EXPECT_FALSE(Field<QCheckBox>(dialog, "showLabel")->isChecked());
    Field<QLineEdit>(dialog, "width")->setText("-10ns");
    Field<QCheckBox>(dialog, "showLabel")->setChecked(true);
    Field<QLineEdit>(dialog, "label")->setText("t__pd__");
    Field<QComboBox>(dialog, "type")->setCurrentIndex(1);
    Field<QComboBox>(dialog, "rightShape")->setCurrentIndex(2);  // (なし)
    Field<QComboBox>(dialog, "leftHeight")->setCurrentIndex(1);  // top
    Field<QCheckBox>(dialog, "showThreshold")->setChecked(true);
    Field<QLineEdit>(dialog, "leftThreshold")->setText("VIH");
    Field<QComboBox>(dialog, "lineWidth")->setCurrentIndex(1);  // 2
    // A font size of 0 falls back to the default height, which is 12 here.
    Field<QComboBox>(dialog, "fontSize")->setEditText("0");    // no size: the default
    Field<QCheckBox>(dialog, "bold")->setChecked(true);
    ClickOk(dialog);
  }});
  ASSERT_TRUE(RunCursorSettingsDialog(nullptr, doc, 0, false));
  EXPECT_EQ(script.unexpected(), 0);
  const SCursor& c = doc.cursors[0];
  EXPECT_DOUBLE_EQ(c.time1, 5 * kNs);
  // Typing −10 ns keeps the first end at 5 ns and sets the second to 5 − 10 = −5 ns.
  EXPECT_DOUBLE_EQ(c.time2, -5 * kNs);  // the later end moved
  // Show width was left checked and show label was checked, so both texts are shown.
  EXPECT_EQ(c.textMode, kCursorTextBoth);
  EXPECT_EQ(c.label, "t__pd__");
  EXPECT_EQ(c.type, CURSOR_TRIGGER);
  EXPECT_EQ(c.rightEndShape, kEndNone);
  EXPECT_EQ(c.leftEndHeight, kEndHeightTop);
  EXPECT_EQ(c.showThreshold, 1);
  EXPECT_EQ(c.leftThreshold, "VIH");
  EXPECT_EQ(c.lineWidth, 2);
  EXPECT_EQ(c.fontHeight, 12);
  EXPECT_EQ(c.fontWeight, 700);
  // The dialog changed no face, so the cursor keeps the face that NewCursor gave it.
  EXPECT_EQ(c.fontFace, cursor.fontFace);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(AnnotationDialogsTest, CursorSettingsShowTheEarlierEndOnTheLeftAndInvertTheSign) {
  // The second end lies before the first: the left fields are its.
  SCursor cursor = NewCursor(doc, CURSOR_WIDTH, 35 * kNs, 1);
  cursor.time2 = 5 * kNs;
  cursor.leftEndShape = kEndCircle;   // first end, shown right
  cursor.rightEndShape = kEndArrow;   // second end, shown left
  cursor.leftEndHeight = kEndHeightTop;
  cursor.rightEndHeight = kEndHeightBottom;
  AddCursor(doc, cursor);
  doc.ResetHistory();

  ModalScript script({
      [](QWidget* dialog) {
        auto* width = Field<QLineEdit>(dialog, "width");
        auto* left = Field<QComboBox>(dialog, "leftShape");
        auto* right = Field<QComboBox>(dialog, "rightShape");
        // The width is time2 − time1 = 5 − 35 = −30 ns. The earlier second end fills the left
        // fields, so its arrow shows on the left.
        EXPECT_EQ(width->text(), "-30ns");
        EXPECT_EQ(left->currentText(), "←");
        EXPECT_EQ(right->currentText(), "○");
        EXPECT_EQ(Field<QComboBox>(dialog, "leftHeight")->currentText(), "下端");
        // The invert button turns the width sign and swaps the left and right fields, heights
        // included.
        Field<QPushButton>(dialog, "invertSign")->click();
        EXPECT_EQ(width->text(), "30ns");
        EXPECT_EQ(left->currentText(), "○");
        EXPECT_EQ(right->currentText(), "←");
        EXPECT_EQ(Field<QComboBox>(dialog, "leftHeight")->currentText(), "上端");
        ClickOk(dialog);
      },
  });
  ASSERT_TRUE(RunCursorSettingsDialog(nullptr, doc, 0, false));
  EXPECT_EQ(script.unexpected(), 0);
  const SCursor& c = doc.cursors[0];
  // The width turned round. Reversed, the later end is the first one, and
  // it is the one that moves.
  EXPECT_DOUBLE_EQ(c.time2, 5 * kNs);
  // With 30 ns typed and the ends reversed, time2 stays at 5 ns and time1 becomes 5 − 30 = −25 ns.
  EXPECT_DOUBLE_EQ(c.time1, -25 * kNs);
  // Stored back the way they were shown: the left (now circle) on the
  // second end, which was the earlier one when the dialog opened.
  EXPECT_EQ(c.rightEndShape, kEndCircle);
  EXPECT_EQ(c.leftEndShape, kEndArrow);
  EXPECT_EQ(c.rightEndHeight, kEndHeightTop);
  EXPECT_EQ(c.leftEndHeight, kEndHeightBottom);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(AnnotationDialogsTest, CursorSettingsDeleteTheCursorWithItsListRow) {
  AddCursor(doc, NewCursor(doc, CURSOR_WIDTH, 10 * kNs, 1));
  AddCursor(doc, NewCursor(doc, CURSOR_TURNAROUND, 20 * kNs, 2));
  doc.ResetHistory();
  ModalScript script({
      [](QWidget* dialog) {
        // The delete button is a toggle: clicking it only marks the cursor for deletion.
        auto* remove = Field<QPushButton>(dialog, "delete");
        EXPECT_EQ(remove->text(), Text(ui::CursorDelete));
        remove->click();
        EXPECT_TRUE(remove->isChecked());  // pressed; OK does the deleting
        Cancel(dialog);
      },
      [](QWidget* dialog) {
        Field<QPushButton>(dialog, "delete")->click();
        ClickOk(dialog);
      },
  });
  // The cancelled dialog deletes nothing and takes no step.
  EXPECT_FALSE(RunCursorSettingsDialog(nullptr, doc, 0, false));
  ASSERT_EQ(doc.cursors.size(), 2u);
  EXPECT_EQ(Steps(), 0);
  ASSERT_TRUE(RunCursorSettingsDialog(nullptr, doc, 0, false));
  ASSERT_EQ(doc.cursors.size(), 1u);
  EXPECT_EQ(doc.cursors[0].type, CURSOR_TURNAROUND);
  ASSERT_EQ(doc.cursorList.rows.size(), 1u);
  // After cursor 0 is removed, the remaining list row is renumbered to point at the turnaround,
  // now cursor 0.
  EXPECT_EQ(doc.cursorList.rows[0].cursor, 0);
  EXPECT_EQ(Steps(), 1);
  // A turnaround mark has no cursor settings.
  EXPECT_FALSE(RunCursorSettingsDialog(nullptr, doc, 0, false));
  EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(AnnotationDialogsTest, TurnaroundSettingsStoreTheLineOrDeleteTheMark) {
  SCursor mark = NewCursor(doc, CURSOR_TURNAROUND, 20 * kNs, 2);
  mark.lineWidth = 0;
  AddCursor(doc, mark);
  AddCursor(doc, NewCursor(doc, CURSOR_TURNAROUND, 40 * kNs, 2));
  doc.ResetHistory();
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Text(ui::TurnaroundCaption));
        EXPECT_EQ(Field<QComboBox>(dialog, "lineWidth")->currentText(), "1");  // 0 is 1
        // Index 2 of the line-width list is 4.
        Field<QComboBox>(dialog, "lineWidth")->setCurrentIndex(2);
        Field<QComboBox>(dialog, "lineStyle")->setCurrentIndex(2);
        // The click blocks inside the colour dialog, which the next script step answers. Only
        // after that does this step go on to OK.
        Field<QPushButton>(dialog, "color")->click();  // waits in the colour dialog
        ClickOk(dialog);
      },
      [](QWidget* dialog) {
        auto* colors = qobject_cast<QColorDialog*>(dialog);
        ASSERT_NE(colors, nullptr);
        colors->setCurrentColor(QColor(0x10, 0x20, 0x30));
        colors->accept();
      },
      [](QWidget* dialog) {
        Field<QPushButton>(dialog, "delete")->click();
        ClickOk(dialog);
      },
  });
  ASSERT_TRUE(RunTurnaroundDialog(nullptr, doc, 0));
  EXPECT_EQ(doc.cursors[0].lineWidth, 4);
  EXPECT_EQ(doc.cursors[0].lineStyle, 2);
  // QColor(0x10, 0x20, 0x30) has red 0x10, green 0x20 and blue 0x30, which gives 0x302010.
  EXPECT_EQ(doc.cursors[0].color, 0x302010);  // stored as 0x00BBGGRR
  EXPECT_EQ(Steps(), 1);
  // Deleting mark 1 removes its list row too, and takes a second step.
  ASSERT_TRUE(RunTurnaroundDialog(nullptr, doc, 1));
  EXPECT_EQ(doc.cursors.size(), 1u);
  EXPECT_EQ(doc.cursorList.rows.size(), 1u);
  EXPECT_EQ(Steps(), 2);
  EXPECT_EQ(script.unexpected(), 0);
}

// ---- The ruler band's units -------------------------------------------------------------------

TEST_F(AnnotationDialogsTest, RulerUnitsRefuseAZeroOrUnreadableWidth) {
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), Text(ui::RulerUnitsCaption));
        auto* custom = Field<QCheckBox>(dialog, "custom");
        EXPECT_FALSE(custom->isChecked());
        // The width field is only enabled while the custom box is checked.
        EXPECT_FALSE(Field<QLineEdit>(dialog, "width")->isEnabled());
        custom->setChecked(true);
        EXPECT_TRUE(Field<QLineEdit>(dialog, "width")->isEnabled());
        Field<QLineEdit>(dialog, "width")->setText("0ns");
        // A zero width is refused with a message, and the dialog stays open for another try.
        ClickOk(dialog);
      },
      AfterMessage(msg::ZeroWidth,
                   [](QWidget* dialog) {
                     // Text that cannot be read as a width brings a different message.
                     Field<QLineEdit>(dialog, "width")->setText("wide");
                     ClickOk(dialog);
                   }),
      AfterMessage(msg::WidthEntry,
                   [](QWidget* dialog) {
                     Field<QLineEdit>(dialog, "width")->setText("5ns");
                     Field<QLineEdit>(dialog, "unitName")->setText("T");
                     Field<QComboBox>(dialog, "unitPosition")->setCurrentIndex(2);
                     ClickOk(dialog);
                   }),
  });
  ASSERT_TRUE(RunRulerUnitsDialog(nullptr, doc));
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_DOUBLE_EQ(doc.timeAxis.scaleUnitWidth, 5 * kNs);
  EXPECT_EQ(doc.timeAxis.scaleUnitText, "T");
  EXPECT_EQ(doc.timeAxis.scaleUnitMode, 2);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(AnnotationDialogsTest, RulerUnitsOfAWorkingCopyCommitNothing) {
  // AskRulerUnits works on this copy of the axis, not on the document, so it commits nothing.
  TimeAxis axis = doc.timeAxis;
  axis.scaleUnitWidth = 2 * kNs;
  axis.scaleUnitText = "cyc";
  axis.scaleUnitMode = 1;
  ModalScript script({
      [](QWidget* dialog) {
        EXPECT_TRUE(Field<QCheckBox>(dialog, "custom")->isChecked());
        EXPECT_EQ(Field<QLineEdit>(dialog, "width")->text(), "2ns");
        EXPECT_EQ(Field<QLineEdit>(dialog, "unitName")->text(), "cyc");
        EXPECT_EQ(Field<QComboBox>(dialog, "unitPosition")->currentIndex(), 1);
        Field<QCheckBox>(dialog, "custom")->setChecked(false);  // back to a time ruler
        ClickOk(dialog);
      },
      [](QWidget* dialog) { Cancel(dialog); },
      [](QWidget* dialog) {
        EXPECT_FALSE(Field<QCheckBox>(dialog, "custom")->isChecked());
        ClickOk(dialog);
      },
  });
  ASSERT_TRUE(AskRulerUnits(nullptr, axis));
  // Clearing the custom box sets the width back to 0, a time ruler.
  EXPECT_EQ(axis.scaleUnitWidth, 0);
  const TimeAxis kept = axis;
  // Cancel returns false and leaves the copy exactly as it was.
  EXPECT_FALSE(AskRulerUnits(nullptr, axis));
  EXPECT_EQ(axis, kept);

  // A degree ruler shows as no custom width; OK on the fields as they
  // opened keeps it, and the chart takes no undo step.
  doc.timeAxis.scaleUnitWidth = -1 * kNs;
  doc.timeAxis.scaleUnitText = "90";
  doc.ResetHistory();
  ASSERT_TRUE(RunRulerUnitsDialog(nullptr, doc));
  EXPECT_EQ(doc.timeAxis.scaleUnitWidth, -1 * kNs);
  EXPECT_EQ(doc.timeAxis.scaleUnitText, "90");
  EXPECT_EQ(Steps(), 0);
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
}

// ---- The chart window's dialogs ---------------------------------------------------------------

TEST_F(AnnotationDialogsTest, TheWindowsDialogsOpenOverTheChartWidget) {
  QWidget chart;
  // The chart widget is shown with a real geometry, so that chart coordinates map to screen
  // positions.
  chart.setGeometry(40, 30, 700, 500);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  AddCursor(doc, NewCursor(doc, CURSOR_TURNAROUND, 20 * kNs, 2));
  doc.marks = {Mark("m", 10)};
  doc.ResetHistory();
  std::unique_ptr<AnnotationDialogs> dialogs =
      MakeAnnotationDialogs(&chart, [this]() -> CPlsDoc& { return doc; }, [] { return false; });

  // The turnaround dialog is placed at the point it is given, (250, 120) in chart coordinates,
  // mapped to the screen.
  const QPoint expected = chart.mapToGlobal(QPoint(250, 120));
  ModalScript script({
      [expected](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "CConfigTurnAroundDlg");
        EXPECT_EQ(dialog->pos(), expected);
        Field<QComboBox>(dialog, "lineWidth")->setCurrentIndex(1);
        ClickOk(dialog);
      },
      [](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "CMarkSettingsDlg");
        Field<QLineEdit>(dialog, "label")->setText("renamed");
        ClickOk(dialog);
      },
  });
  dialogs->OpenTurnaroundSettings(0, 250, 120);
  dialogs->OpenMarkSettings(0);
  // The indexes the window hands over may be stale: nothing opens.
  dialogs->OpenCursorSettings(5, 0, 0);
  dialogs->OpenTextBox(0);
  EXPECT_EQ(script.stepsLeft(), 0u);
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(doc.cursors[0].lineWidth, 2);
  EXPECT_EQ(doc.marks[0].label, "renamed");
  // One step for the line width and one for the rename.
  EXPECT_EQ(Steps(), 2);
}

}  // namespace
}  // namespace pulsor
