#pragma once
// The row dialog: one page per row kind with the fields of that kind. Adding
// a row ("信号の挿入(&I)..." and a double-click below the last row) offers
// every page with its start values; changing a row ("設定(&P)..." and a
// double-click on a row) shows the page of the row's kind only.
//
// The dialog only holds the fields; the Run functions below check them
// (model/row_options.h), show what was refused and open the dialog again
// until it is accepted or cancelled.

#include <QDialog>
#include <array>

#include "document/document.h"
#include "model/row_options.h"
#include "view/edit/edit_dialog_records.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace pulsor {

class CSignalDlg : public QDialog {
  Q_OBJECT

 public:
  // The pages in the order the dialog shows them.
  static constexpr std::array<int32_t, 7> kPageKinds = {KIND_SIGNAL, KIND_CLOCK,   KIND_BUS, KIND_SINE,
                                                        KIND_CAPACITOR, KIND_PATTERN, KIND_ROW};

  // Adding a row: every page, opened at the options' kind.
  explicit CSignalDlg(const AddRowOptions& options, QWidget* parent = nullptr);
  // Changing a row: the page of its kind, without start values.
  explicit CSignalDlg(const ChangeRowOptions& options, QWidget* parent = nullptr);

  // The fields as they stand, for the page shown.
  AddRowOptions addOptions() const;
  ChangeRowOptions changeOptions() const;

 private:
  struct StartBox {
    QFormLayout* form = nullptr;
    QComboBox* combo = nullptr;
  };

  void Build(const RowPageFields& fields, bool adding, int32_t startChoice);
  QWidget* SignalPage(StartBox& start);
  QWidget* ClockPage(const RowPageFields& fields);
  QWidget* BusPage(const RowPageFields& fields);
  QWidget* SinePage(const RowPageFields& fields);
  QWidget* PatternPage(StartBox& start);
  QWidget* EmptyPage();
  StartBox AddStartBox(QFormLayout* form, const char* const* choices, int count, const char* name);
  int32_t CurrentKind() const;
  RowPageFields Fields() const;
  int32_t StartChoice() const;

  int32_t fixedKind_ = -1;  // the row's kind when changing a row
  QPlainTextEdit* name_ = nullptr;
  QComboBox* ioLabel_ = nullptr;
  QCheckBox* negative_ = nullptr;
  QTabWidget* pages_ = nullptr;
  StartBox signalStart_, clockStart_, busStart_, patternStart_;
  QLineEdit* clockFrequency_ = nullptr;
  QLineEdit* duty_ = nullptr;
  QLineEdit* phase_ = nullptr;
  QComboBox* lengthMode_ = nullptr;
  QComboBox* clockBase_ = nullptr;
  QLineEdit* busWidth_ = nullptr;
  QComboBox* radix_ = nullptr;
  QLineEdit* prefix_ = nullptr;
  QLineEdit* suffix_ = nullptr;
  QCheckBox* zeroPad_ = nullptr;
  QCheckBox* underscore_ = nullptr;
  QLineEdit* sineFrequency_ = nullptr;
  QLineEdit* angle_ = nullptr;
  QComboBox* sineBase_ = nullptr;
};

// Adds a row: the dialog opens with the presets (named after the rows with a
// waveform, clocks at the main grid's frequency), and again with them after
// a refused page. The new row goes before row `insertIndex` (appended when
// there is no such row); a clock reaches viewRightTime (absolute, the
// view's right edge). Ends with CommitChange. `added` (when given) tells the
// new row and, when a formula start value was chosen, the generator the
// caller opens on it. False when cancelled.
bool RunAddRowDialog(QWidget* parent, CPlsDoc& doc, int insertIndex, double viewRightTime,
                     AddedRow* added = nullptr);

// Changes row `row`: a time-scale row in the time-scale dialog
// ("時間目盛の設定"), any other row but a blank one in the row dialog at its
// kind's page, opened again after a refused page. Ends with CommitChange.
// False when cancelled or for a blank row. A refused page keeps the name,
// I/O label and negative logic it stored; cancelling afterwards commits
// them.
bool RunChangeRowDialog(QWidget* parent, CPlsDoc& doc, int row, double viewRightTime);

}  // namespace pulsor
