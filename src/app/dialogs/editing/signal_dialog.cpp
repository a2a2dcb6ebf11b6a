/*
 * Builds the row dialog: a head with the name, I/O label and negative-logic fields above a tab
 * widget that has one page per entry of kPageKinds, and reads the fields back as AddRowOptions or
 * ChangeRowOptions. Build creates every page in both modes, so every member widget exists and
 * Fields can read all of them whatever the kind. When adding, each start-value combo gets the
 * caller's choice; when changing, those rows are hidden and every tab but the row's kind's is
 * disabled. The Run functions loop: open a new dialog, validate or apply its fields, show any
 * refusal and open again, until the fields pass or the user cancels. Only a passing pass commits
 * the document.
 */
#include "app/dialogs/editing/signal_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/widgets/entry_error.h"
#include "app/frame/text_measure.h"
#include "app/dialogs/view/time_scale_dialog.h"
#include "model/messages.h"
#include "view/edit/edit_dialog_texts.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }

// Names keep their lines as "\r\n"; the edit box shows them as line breaks.
QString NameToBox(const std::string& name) { return Text(name).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
// Any "\r\n" already in the box is first folded to "\n" so it does not become "\r\r\n"; then every
// "\n" is widened to "\r\n". For example, both "a\nb" and "a\r\nb" give "a\r\nb".
std::string NameFromBox(const QString& text) {
  QString name = text;
  name.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return name.toStdString();
}

// Each entry's index is its position in the array, and that index is the value Fields and
// StartChoice read back.
QComboBox* Choices(QWidget* parent, const char* const* choices, int count, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  for (int i = 0; i < count; ++i) combo->addItem(Text(choices[i]));
  return combo;
}

// An index into a combo, or its first entry when the stored value is none of
// its choices.
void Choose(QComboBox* combo, int index) { combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0); }

// Maps a kind to its tab caption; any kind not listed, KIND_ROW included, gets the blank-row
// caption.
const char* PageName(int32_t kind) {
  switch (kind) {
    case KIND_SIGNAL: return ui::PageSignal;
    case KIND_CLOCK: return ui::PageClock;
    case KIND_BUS: return ui::PageBus;
    case KIND_SINE: return ui::PageSine;
    case KIND_CAPACITOR: return ui::PageCapacitor;
    case KIND_PATTERN: return ui::PagePattern;
    default: return ui::PageBlankRow;
  }
}

// Gives the tab index of a kind within kPageKinds; a kind not in the array opens page 0, the
// signal page.
int PageOf(int32_t kind) {
  for (size_t i = 0; i < CSignalDlg::kPageKinds.size(); ++i) {
    if (CSignalDlg::kPageKinds[i] == kind) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

// fixedKind_ stays -1 here, so the tab the user picks decides the kind of the new row.
CSignalDlg::CSignalDlg(const AddRowOptions& options, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text(ui::AddSignalCaption));
  Build(options, true, options.startChoice);
}

// fixedKind_ pins the kind to the row's own, so CurrentKind ignores the current tab.
CSignalDlg::CSignalDlg(const ChangeRowOptions& options, QWidget* parent) : QDialog(parent), fixedKind_(options.kind) {
  setWindowTitle(Text(ui::SignalSettingsCaption));
  Build(options, false, 0);
}

void CSignalDlg::Build(const RowPageFields& fields, bool adding, int32_t startChoice) {
  setObjectName("CSignalDlg");
  name_ = new QPlainTextEdit(NameToBox(fields.name), this);
  name_->setObjectName("name");
  name_->setTabChangesFocus(true);
  // The height is three lines of the font plus a 12-pixel allowance; for example, a line spacing
  // of 16 gives 60 pixels.
  name_->setFixedHeight(QFontMetrics(name_->font()).lineSpacing() * 3 + 12);
  ioLabel_ = Choices(this, ui::IoLabelChoices, static_cast<int>(std::size(ui::IoLabelChoices)), "ioLabel");
  // Editable so that a free label can be typed. NoInsert keeps typed text out of the choice list,
  // and Fields reads currentText, so typed text comes back exactly as typed.
  ioLabel_->setEditable(true);
  ioLabel_->setInsertPolicy(QComboBox::NoInsert);
  ioLabel_->setEditText(Text(fields.ioLabel));
  negative_ = Check(this, ui::SignalNegativeLogic, fields.negativeLogic, "negativeLogic");

  pages_ = new QTabWidget(this);
  pages_->setObjectName("pages");
  pages_->setUsesScrollButtons(false);  // every kind in sight
  // The signal and pattern builders write their StartBox through the reference they are given,
  // while the clock and bus builders assign clockStart_ and busStart_ themselves. After this loop
  // all four StartBox members are filled.
  for (int32_t kind : kPageKinds) {
    QWidget* page = nullptr;
    switch (kind) {
      case KIND_SIGNAL: page = SignalPage(signalStart_); break;
      case KIND_CLOCK: page = ClockPage(fields); break;
      case KIND_BUS: page = BusPage(fields); break;
      case KIND_SINE: page = SinePage(fields); break;
      case KIND_PATTERN: page = PatternPage(patternStart_); break;
      default: page = EmptyPage(); break;
    }
    pages_->addTab(page, Text(PageName(kind)));
  }
  const int shown = PageOf(fields.kind);
  pages_->setCurrentIndex(shown);

  // This must run after every page is built, since the page builders are what fill the StartBoxes.
  // When adding, the same choice index goes to all four start combos; Choose falls back to entry 0
  // wherever that index is outside a combo's range.
  for (StartBox* start : {&signalStart_, &clockStart_, &busStart_, &patternStart_}) {
    if (adding) {
      Choose(start->combo, startChoice);
    } else {
      // A row that exists has its waveform already.
      start->form->setRowVisible(start->combo, false);
    }
  }
  // When changing a row, only the tab of the row's kind stays enabled, so the user cannot move to
  // another kind's page.
  if (!adding) {
    for (int i = 0; i < pages_->count(); ++i) pages_->setTabEnabled(i, i == shown);
  }

  auto* head = new QFormLayout;
  head->addRow(Text(ui::SignalNameLabel), name_);
  head->addRow(Text(ui::SignalIoLabel), ioLabel_);
  head->addRow(QString(), negative_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(pages_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The name starts focused and selected so that typing replaces it at once.
  name_->setFocus();
  name_->selectAll();
}

// The combo is parented to the form's page and added as the form's last row. The returned form
// pointer lets Build hide that row when a row is being changed.
CSignalDlg::StartBox CSignalDlg::AddStartBox(QFormLayout* form, const char* const* choices, int count,
                                             const char* name) {
  StartBox start{form, Choices(form->parentWidget(), choices, count, name)};
  form->addRow(Text(ui::StartValueLabel), start.combo);
  return start;
}

QWidget* CSignalDlg::SignalPage(StartBox& start) {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  start = AddStartBox(form, ui::SignalStartChoices, static_cast<int>(std::size(ui::SignalStartChoices)),
                      "signalStart");
  return page;
}

QWidget* CSignalDlg::ClockPage(const RowPageFields& fields) {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  clockFrequency_ = Edit(page, fields.frequencyText, "clockFrequency");
  duty_ = Edit(page, fields.dutyText, "duty");
  phase_ = Edit(page, fields.phaseText, "phase");
  lengthMode_ = Choices(page, ui::LengthModeChoices, static_cast<int>(std::size(ui::LengthModeChoices)), "lengthMode");
  Choose(lengthMode_, fields.lengthMode);
  clockBase_ = Choices(page, ui::BasePositionChoices, static_cast<int>(std::size(ui::BasePositionChoices)),
                       "clockBasePosition");
  Choose(clockBase_, fields.basePosition);
  form->addRow(Text(ui::FrequencyLabel), clockFrequency_);
  form->addRow(Text(ui::DutyLabel), duty_);
  form->addRow(Text(ui::PhaseLabel), phase_);
  form->addRow(Text(ui::LengthModeLabel), lengthMode_);
  form->addRow(Text(ui::BasePositionLabel), clockBase_);
  clockStart_ = AddStartBox(form, ui::ClockStartChoices, static_cast<int>(std::size(ui::ClockStartChoices)),
                            "clockStart");
  return page;
}

QWidget* CSignalDlg::BusPage(const RowPageFields& fields) {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  busWidth_ = Edit(page, fields.busWidthText, "busWidth");
  radix_ = Choices(page, ui::RadixChoices, static_cast<int>(std::size(ui::RadixChoices)), "radix");
  Choose(radix_, fields.radix);
  prefix_ = Edit(page, fields.prefix, "prefix");
  suffix_ = Edit(page, fields.suffix, "suffix");
  zeroPad_ = Check(page, ui::ZeroPadLabel, fields.zeroPad, "zeroPad");
  underscore_ = Check(page, ui::UnderscoreLabel, fields.underscore, "underscore");
  form->addRow(Text(ui::BusWidthLabel), busWidth_);
  form->addRow(Text(ui::RadixLabel), radix_);
  form->addRow(Text(ui::PrefixLabel), prefix_);
  form->addRow(Text(ui::SuffixLabel), suffix_);
  form->addRow(QString(), zeroPad_);
  form->addRow(QString(), underscore_);
  busStart_ = AddStartBox(form, ui::BusStartChoices, static_cast<int>(std::size(ui::BusStartChoices)), "busStart");
  return page;
}

QWidget* CSignalDlg::SinePage(const RowPageFields& fields) {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  sineFrequency_ = Edit(page, fields.frequencyText, "sineFrequency");
  angle_ = Edit(page, fields.angleText, "angle");
  sineBase_ = Choices(page, ui::BasePositionChoices, static_cast<int>(std::size(ui::BasePositionChoices)),
                      "sineBasePosition");
  Choose(sineBase_, fields.basePosition);
  form->addRow(Text(ui::FrequencyLabel), sineFrequency_);
  form->addRow(Text(ui::StartAngleLabel), angle_);
  form->addRow(Text(ui::BasePositionLabel), sineBase_);
  return page;
}

QWidget* CSignalDlg::PatternPage(StartBox& start) {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  start = AddStartBox(form, ui::PatternStartChoices, static_cast<int>(std::size(ui::PatternStartChoices)),
                      "patternStart");
  return page;
}

QWidget* CSignalDlg::EmptyPage() { return new QWidget(this); }

// A row being changed reports its own kind. Otherwise the current tab index maps through
// kPageKinds, and with no current tab (-1) the result is KIND_SIGNAL.
int32_t CSignalDlg::CurrentKind() const {
  if (fixedKind_ >= 0) return fixedKind_;
  const int page = pages_->currentIndex();
  return page >= 0 && page < static_cast<int>(kPageKinds.size()) ? kPageKinds[static_cast<size_t>(page)] : KIND_SIGNAL;
}

// Reads the widgets of every page whatever the kind, so the result also carries the values of
// pages that are not shown.
RowPageFields CSignalDlg::Fields() const {
  RowPageFields fields;
  fields.kind = CurrentKind();
  fields.name = NameFromBox(name_->toPlainText());
  fields.ioLabel = ioLabel_->currentText().toStdString();
  fields.negativeLogic = negative_->isChecked();
  // Clocks and sines share the frequency and the base position; the page
  // shown gives them.
  const bool sine = fields.kind == KIND_SINE;
  // For example, on the sine page sineFrequency_ and sineBase_ fill these two fields and the clock
  // page's values are dropped; for every other kind the clock page's widgets are used.
  fields.frequencyText = (sine ? sineFrequency_ : clockFrequency_)->text().toStdString();
  fields.basePosition = (sine ? sineBase_ : clockBase_)->currentIndex();
  fields.dutyText = duty_->text().toStdString();
  fields.phaseText = phase_->text().toStdString();
  fields.angleText = angle_->text().toStdString();
  fields.lengthMode = lengthMode_->currentIndex();
  fields.busWidthText = busWidth_->text().toStdString();
  fields.radix = radix_->currentIndex();
  fields.zeroPad = zeroPad_->isChecked();
  fields.underscore = underscore_->isChecked();
  fields.prefix = prefix_->text().toStdString();
  fields.suffix = suffix_->text().toStdString();
  return fields;
}

// Gives the start choice of the kind's page. Sine, capacitor and blank rows have no start combo
// and give START_L.
int32_t CSignalDlg::StartChoice() const {
  switch (CurrentKind()) {
    case KIND_SIGNAL: return signalStart_.combo->currentIndex();
    case KIND_CLOCK: return clockStart_.combo->currentIndex();
    case KIND_BUS: return busStart_.combo->currentIndex();
    case KIND_PATTERN: return patternStart_.combo->currentIndex();
    default: return START_L;
  }
}

// Fills the shared RowPageFields base through a reference to it, then adds the start choice, which
// only the adding options carry.
AddRowOptions CSignalDlg::addOptions() const {
  AddRowOptions options;
  static_cast<RowPageFields&>(options) = Fields();
  options.startChoice = StartChoice();
  return options;
}

// Only the shared base is filled, since a changed row has no start choice.
ChangeRowOptions CSignalDlg::changeOptions() const {
  ChangeRowOptions options;
  static_cast<RowPageFields&>(options) = Fields();
  return options;
}

// ---- The flows ---------------------------------------------------------------------

bool RunAddRowDialog(QWidget* parent, CPlsDoc& doc, int insertIndex, double viewRightTime, AddedRow* added) {
  // A refused page opens a fresh dialog with the presets again.
  const AddRowOptions preset = AddRowOptions::Preset(doc.timeAxis.MainGridStep(), doc.CountWaveRows());
  // One text measurer serves every validation pass of the loop.
  QtTextMeasure measure;
  for (;;) {
    CSignalDlg dialog(preset, parent);
    // Cancelling returns false before ValidateNewRow or InsertNewRow is reached.
    if (dialog.exec() != QDialog::Accepted) return false;
    const AddRowResult result = ValidateNewRow(doc, dialog.addOptions(), viewRightTime, measure);
    // A refusal shows its message, and the loop opens the dialog again.
    if (!result.ok()) {
      ShowEntryError(parent, result.message);
      continue;
    }
    // The row is inserted from the validated result rather than the raw fields. It is committed
    // before `added` is written, so the caller receives a row that is already committed.
    const AddedRow row = InsertNewRow(doc, result, insertIndex, viewRightTime);
    doc.CommitChange();
    if (added) *added = row;
    return true;
  }
}

namespace {

// The name, I/O label and negative logic are copied before the loop so that, after a cancel, they
// can be compared with the row to find what refused attempts stored.
bool RunRowChange(QWidget* parent, CPlsDoc& doc, int row, double viewRightTime) {
  const CSignal& original = doc.signals[static_cast<size_t>(row)];
  const std::string name = original.name;
  const std::string ioLabel = original.ioLabel;
  const int32_t negativeLogic = original.negativeLogic;
  QtTextMeasure measure;
  for (;;) {
    // Opened again from the row, which keeps what a refused page stored.
    CSignalDlg dialog(ChangeRowOptions::FromSignal(doc.signals[static_cast<size_t>(row)]), parent);
    // Cancelling leaves the loop for the comparison below instead of returning at once.
    if (dialog.exec() != QDialog::Accepted) break;
    const ChangeRowResult result = ApplyRowChange(doc, row, dialog.changeOptions(), viewRightTime, measure);
    if (result.ok()) {
      doc.CommitChange();
      return true;
    }
    ShowEntryError(parent, result.message);
  }
  // What a refused page stored is a change of the chart like any other: it
  // must reach the undo history and the modified flag.
  const CSignal& now = doc.signals[static_cast<size_t>(row)];
  // Only these three fields are compared. If any differs, RaiseRowToName runs on the row and one
  // CommitChange records the change; the function still returns false. For example, a rename
  // stored on a page that was then refused is committed this way.
  if (now.name != name || now.ioLabel != ioLabel || now.negativeLogic != negativeLogic) {
    RaiseRowToName(doc, row, measure);
    doc.CommitChange();
  }
  return false;
}

// The lambda hands each option set to ApplyTimeScaleChange for this row. The document is committed
// only when RunTimeScaleDialog reports acceptance.
bool RunTimeScaleChange(QWidget* parent, CPlsDoc& doc, int row) {
  const bool accepted = RunTimeScaleDialog(
      parent, QString::fromUtf8(msg::TimeScaleCaption.data(), static_cast<qsizetype>(msg::TimeScaleCaption.size())),
      TimeScaleOptions::FromSignal(doc.signals[static_cast<size_t>(row)]),
      [&doc, row](const TimeScaleOptions& options) { return ApplyTimeScaleChange(doc, row, options); });
  if (accepted) doc.CommitChange();
  return accepted;
}

}  // namespace

bool RunChangeRowDialog(QWidget* parent, CPlsDoc& doc, int row, double viewRightTime) {
  // An out-of-range row, negative ones included, returns false before any dialog opens.
  if (row < 0 || static_cast<size_t>(row) >= doc.signals.size()) return false;
  // DialogForRow chooses the dialog; a row that needs none returns false.
  switch (DialogForRow(doc.signals[static_cast<size_t>(row)])) {
    case RowDialog::None: return false;
    case RowDialog::TimeScale: return RunTimeScaleChange(parent, doc, row);
    case RowDialog::Row: return RunRowChange(parent, doc, row, viewRightTime);
  }
  // Reached only if DialogForRow yields a value outside the three cases handled.
  return false;
}

}  // namespace pulsor
