/*
 * The tester pattern export's option dialog edits copy_, a copy of the caller's record, after
 * first adding any pins missing for the shown rows. accept() reads the pin table, the four levels
 * and the IDXI box into the copy, and only then assigns it to the caller's record, so Cancel
 * leaves that record untouched. The table has one row per line from TesterPinLines: the signal
 * column is read-only and the channel column edits that line's entry in copy_.pins.
 */
#include "app/dialogs/files/tester_export_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/files/export_dialogs.h"
#include "export/export_messages.h"
#include "export/export_settings.h"
#include "model/time_value.h"

namespace pulsor {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Std(const QString& text) { return text.toUtf8().toStdString(); }

// A level as the edit shows it: six decimals, trailing zeros dropped.
QString Level(double volts) { return Text(TrimZeros(FormatFixed(volts, 6))); }

QLineEdit* LevelEdit(QWidget* parent, const char* name, double volts) {
  auto* edit = new QLineEdit(Level(volts), parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

CPtoVT800Dlg::CPtoVT800Dlg(TesterExportOptions& options, const RowList& rows, const QString& title, QWidget* parent)
    : QDialog(parent),
      options_(options),
      copy_(options),
      pins_(new QTableWidget(this)),
      vil_(LevelEdit(this, "vil", options.vil)),
      vih_(LevelEdit(this, "vih", options.vih)),
      vol_(LevelEdit(this, "vol", options.vol)),
      voh_(LevelEdit(this, "voh", options.voh)),
      idxi_(new QCheckBox(Text(ui::TesterIdxiCheck), this)) {
  setObjectName("CPtoVT800Dlg");
  setWindowTitle(title);
  // The missing pins are added before the table is filled, so the channel column shows the entries
  // added here.
  AddMissingTesterPins(copy_, rows);

  // The pin list: only the channel column is edited in place.
  pins_->setObjectName("pins");
  pins_->setColumnCount(2);
  pins_->setHorizontalHeaderLabels({Text(ui::TesterSignalColumn), Text(ui::TesterChannelColumn)});
  pins_->setSelectionBehavior(QAbstractItemView::SelectRows);
  pins_->setShowGrid(true);
  pins_->verticalHeader()->hide();
  pins_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                         QAbstractItemView::EditKeyPressed);
  const std::vector<std::string> lines = TesterPinLines(rows);
  pins_->setRowCount(static_cast<int>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    auto* signal = new QTableWidgetItem(Text(lines[i]));
    // Only the editable flag is cleared, so signal cells can still be selected but not typed into.
    signal->setFlags(signal->flags() & ~Qt::ItemIsEditable);
    pins_->setItem(static_cast<int>(i), 0, signal);
    // The channel cell is looked up by the same line text that accept() later writes back under.
    pins_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Text(copy_.pins[lines[i]])));
  }

  auto* pinGroup = new QGroupBox(Text(ui::TesterPinGroup), this);
  auto* pinLayout = new QVBoxLayout(pinGroup);
  pinLayout->addWidget(pins_);

  auto* voltageGroup = new QGroupBox(Text(ui::TesterVoltageGroup), this);
  auto* grid = new QGridLayout(voltageGroup);
  // Each level takes three cells from the given column: its label, its edit and the unit label.
  auto addLevel = [&](int row, int column, const char* label, QLineEdit* edit) {
    auto* text = new QLabel(Text(label), voltageGroup);
    text->setBuddy(edit);
    grid->addWidget(text, row, column);
    grid->addWidget(edit, row, column + 1);
    grid->addWidget(new QLabel(Text(ui::TesterVoltUnit), voltageGroup), row, column + 2);
  };
  // Column 0 names the row as input or output; the low level then fills columns 1 to 3 and the
  // high level columns 4 to 6.
  grid->addWidget(new QLabel(Text(ui::TesterInputLabel), voltageGroup), 0, 0);
  addLevel(0, 1, ui::TesterVilLabel, vil_);
  addLevel(0, 4, ui::TesterVihLabel, vih_);
  grid->addWidget(new QLabel(Text(ui::TesterOutputLabel), voltageGroup), 1, 0);
  addLevel(1, 1, ui::TesterVolLabel, vol_);
  addLevel(1, 4, ui::TesterVohLabel, voh_);

  idxi_->setObjectName("idxi");
  idxi_->setChecked(copy_.idxi);

  QDialogButtonBox* buttons = AddOkCancel(this, ui::TesterRunButton, ui::TesterCancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pinGroup, 1);
  layout->addWidget(voltageGroup);
  layout->addWidget(idxi_);
  layout->addWidget(buttons);
  // The two columns share the list's width and follow it.
  pins_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  resize(420, 420);
}

void CPtoVT800Dlg::accept() {
  for (int row = 0; row < pins_->rowCount(); ++row) {
    // Rows map back by the signal cell's text. Because that column cannot be edited, each row
    // writes to the key it was filled from.
    copy_.pins[Std(pins_->item(row, 0)->text())] = Std(pins_->item(row, 1)->text());
  }
  // The levels read as numbers, as far as they do; an edit without one is 0.
  copy_.vil = AtoF(Std(vil_->text()));
  copy_.vih = AtoF(Std(vih_->text()));
  copy_.vol = AtoF(Std(vol_->text()));
  copy_.voh = AtoF(Std(voh_->text()));
  copy_.idxi = idxi_->isChecked();
  // Only here does the caller's record change; a rejected dialog leaves it as it was passed in.
  options_ = copy_;
  QDialog::accept();
}

}  // namespace pulsor
