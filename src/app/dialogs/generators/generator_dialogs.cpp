/*
 * Builds the dialogs of the pattern, counter, clock-count, sine and compress generators, a
 * progress window for long generations, and the commands that run them. Each Run command gets its
 * command from a Begin function or check and gives false when there is none, then
 * RunGeneratorDialog opens the dialog next to the target row, copies its entry back into `shown`
 * and passes it to an Accept function, repeating while that function asks for the dialog again.
 * The dialogs keep a copy of the command they are given and overwrite only the typed fields in
 * entry(), so every other field passes through unchanged. QtGeneratorProgress creates its
 * QProgressDialog on the first Continue call and lets events through at most every kEventsEveryMs.
 */
#include "app/dialogs/generators/generator_dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "app/dialogs/widgets/dialog_parts.h"
#include "app/dialogs/generators/expression_dialogs.h"
#include "generators/generator_texts.h"
#include "view/edit/edit_commands.h"

namespace pulsor {

namespace {

QString Text(const char* text) { return QString::fromUtf8(text); }
// Converts the edit's text to UTF-8 bytes for the generator code.
std::string Std(const QLineEdit* edit) { return edit->text().toUtf8().toStdString(); }

// An edit and what follows it on the same line (a radix, a unit).
QHBoxLayout* Beside(QWidget* field, QWidget* after) {
  auto* line = new QHBoxLayout;
  // The stretch of 1 gives the edit the spare width; the radix or unit keeps its natural size.
  line->addWidget(field, 1);
  line->addWidget(after);
  return line;
}

// The dialogs' common frame: caption, object name, the fields' form and
// the buttons below it.
QFormLayout* Frame(QDialog* dialog, const char* name, const char* caption, QDialogButtonBox* buttons) {
  // Returns the still empty form; the caller adds its rows, which appear above the buttons.
  dialog->setObjectName(name);
  dialog->setWindowTitle(Text(caption));
  auto* form = new QFormLayout;
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);
  return form;
}

void FocusFirst(QLineEdit* edit) {
  // Selecting everything first means typing replaces the prefilled value.
  edit->selectAll();
  edit->setFocus();
}

// The loop every generator command runs: the dialog opens next to `row`
// with `shown`; OK gives what was typed to `accept` with the dialog's
// result, which draws (stop, changed), has nothing to do (stop) or refused
// an entry after its message (the dialog again, with what `accept` left in
// `shown`).
template <class Dialog, class Entry, class Accept>
bool RunGeneratorDialog(QWidget* parent, const CPlsDoc& doc, int row, Entry shown, Accept accept) {
  for (;;) {
    int result = QDialog::Rejected;
    {
      // The dialog lives in an inner scope, so it is destroyed before accept runs and shows its
      // messages or progress.
      Dialog dialog(shown, parent);
      PlaceNextToRow(dialog, parent, doc, row);
      result = dialog.exec();
      // Only Rejected ends the loop here; Accepted and custom results such as
      // CClockCountDlg::kCleared reach accept.
      if (result == QDialog::Rejected) return false;
      // Keeping the entry in `shown` is what makes a Reopen show the text just typed.
      shown = dialog.entry();
    }
    switch (accept(shown, result)) {
      case GeneratorOutcome::Done:
        return true;
      case GeneratorOutcome::Unchanged:
        return false;
      case GeneratorOutcome::Reopen:
        break;
    }
  }
}

ExpressionDrawContext DrawContext(EditCommandContext& ctx, GeneratorHost& host) {
  // Draws into the command context's document and selection, with the context's copy area.
  return ExpressionDrawContext{ctx.doc, &ctx.selection, &host, ctx.copyArea};
}

}  // namespace

// ---- Progress --------------------------------------------------------------------------------

namespace {
// The bar's range is 0 to kProgressSteps, so a fraction of 0.25 shows as 250.
constexpr int kProgressSteps = 1000;
// How often events get through while the progress window is up.
constexpr int kEventsEveryMs = 100;
}  // namespace

QtGeneratorProgress::QtGeneratorProgress(QWidget* parent, const char* caption)
    : parent_(parent), caption_(Text(caption)) {}

QtGeneratorProgress::~QtGeneratorProgress() = default;

void QtGeneratorProgress::Start() {
  // The dialog is window modal over the parent; with autoReset and autoClose off, reaching the
  // maximum neither resets nor hides it, and it lives until this object is destroyed.
  dialog_ = std::make_unique<QProgressDialog>(QString(), Text(ui::CancelButton), 0, kProgressSteps, parent_);
  dialog_->setObjectName("generatorProgress");
  dialog_->setWindowTitle(caption_);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setMinimumDuration(kShowAfterMs);
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  dialog_->setValue(0);
  sinceStart_.start();
  sinceEvents_.start();
}

bool QtGeneratorProgress::Continue(double fraction) {
  if (!dialog_) Start();
  if (dialog_->wasCanceled()) return false;
  // NaN or infinity counts as 0; the clamp keeps the rest in range, so 1.7 gives 1000 and -0.2
  // gives 0.
  const double steps = std::isfinite(fraction) ? fraction * kProgressSteps : 0;
  const int step = static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(kProgressSteps)));
  // The bar only moves forward; a lower fraction leaves it where it is.
  if (step > dialog_->value()) dialog_->setValue(step);
  // The dialog shows itself when its estimate says the work is long; a
  // generation that stands still at first still gets its window in time.
  if (!dialog_->isVisible() && sinceStart_.elapsed() >= kShowAfterMs) dialog_->show();
  if (dialog_->isVisible() && sinceEvents_.elapsed() >= kEventsEveryMs) {
    // Letting events through is what lets the cancel button be clicked during a generation; the
    // timer keeps it to once per kEventsEveryMs.
    QCoreApplication::processEvents();
    sinceEvents_.restart();
  }
  // Checked again after events ran, so a cancel clicked just now stops the work at once.
  return !dialog_->wasCanceled();
}

// ---- CStructPatDlg ---------------------------------------------------------------------------

CStructPatDlg::CStructPatDlg(const PatternCommand& command, QWidget* parent)
    : QDialog(parent),
      command_(command),
      expression_(Edit(this, command.expression, "expression")),
      period_(Edit(this, command.periodText, "period")) {
  QFormLayout* form = Frame(this, "CStructPatDlg", ui::PatternCaption, GeneratorButtons(this));
  form->addRow(BuddyLabel(this, ui::ExpressionLabel, expression_), expression_);
  form->addRow(BuddyLabel(this, ui::PeriodLabel, period_), period_);
  FocusFirst(expression_);
}

PatternCommand CStructPatDlg::entry() const {
  // Starts from the stored command so untouched fields pass through; only the typed ones are
  // replaced.
  PatternCommand entry = command_;
  entry.expression = Std(expression_);
  entry.periodText = Std(period_);
  return entry;
}

// ---- CDrawCounterDlg -------------------------------------------------------------------------

CDrawCounterDlg::CDrawCounterDlg(const CounterCommand& command, QWidget* parent)
    : QDialog(parent),
      command_(command),
      start_(Edit(this, command.startText, "start")),
      startRadix_(Choices(this, ui::CounterRadixChoices, command.startRadix, "startRadix")),
      increment_(Edit(this, command.incrementText, "increment")),
      incrementRadix_(Choices(this, ui::CounterRadixChoices, command.incrementRadix, "incrementRadix")),
      period_(Edit(this, command.periodText, "period")) {
  QFormLayout* form = Frame(this, "CDrawCounterDlg", ui::CounterCaption, GeneratorButtons(this));
  form->addRow(BuddyLabel(this, ui::CounterStartLabel, start_), Beside(start_, startRadix_));
  form->addRow(BuddyLabel(this, ui::CounterIncrementLabel, increment_), Beside(increment_, incrementRadix_));
  form->addRow(BuddyLabel(this, ui::PeriodLabel, period_), period_);
  FocusFirst(start_);
}

CounterCommand CDrawCounterDlg::entry() const {
  CounterCommand entry = command_;
  entry.startText = Std(start_);
  // The radix is the chosen index in the combo box.
  entry.startRadix = startRadix_->currentIndex();
  entry.incrementText = Std(increment_);
  entry.incrementRadix = incrementRadix_->currentIndex();
  entry.periodText = Std(period_);
  return entry;
}

// ---- CClockCountDlg --------------------------------------------------------------------------

CClockCountDlg::CClockCountDlg(const ClockCountCommand& command, QWidget* parent)
    : QDialog(parent),
      command_(command),
      initial_(Edit(this, command.initialText, "initial")),
      target_(Choices(this, ui::ClockCountTargets, command.countTarget, "countTarget")) {
  QDialogButtonBox* buttons = GeneratorButtons(this);
  // ActionRole keeps the button in the box without accepting or rejecting the dialog.
  QPushButton* clear = buttons->addButton(Text(ui::ClockCountClear), QDialogButtonBox::ActionRole);
  clear->setObjectName("clear");
  clear->setAutoDefault(false);
  // Closes with kCleared, neither Accepted nor Rejected, so RunGeneratorDialog forwards it and the
  // accept step clears instead of drawing.
  connect(clear, &QPushButton::clicked, this, [this] { done(kCleared); });
  QFormLayout* form = Frame(this, "CClockCountDlg", ui::ClockCountCaption, buttons);
  form->addRow(BuddyLabel(this, ui::ClockCountInitialLabel, initial_), initial_);
  form->addRow(BuddyLabel(this, ui::ClockCountTargetLabel, target_), target_);
  FocusFirst(initial_);
}

ClockCountCommand CClockCountDlg::entry() const {
  ClockCountCommand entry = command_;
  entry.initialText = Std(initial_);
  entry.countTarget = target_->currentIndex();
  return entry;
}

// ---- CSinChgfreqDlg --------------------------------------------------------------------------

CSinChgfreqDlg::CSinChgfreqDlg(const SineRangeCommand& command, QWidget* parent)
    : QDialog(parent),
      command_(command),
      period_(Edit(this, command.periodText, "period")),
      amplitude_(Edit(this, command.amplitudeText, "amplitude")) {
  QFormLayout* form = Frame(this, "CSinChgfreqDlg", ui::SineRangeCaption, GeneratorButtons(this));
  form->addRow(BuddyLabel(this, ui::SineFrequencyLabel, period_), period_);
  form->addRow(BuddyLabel(this, ui::SineAmplitudeLabel, amplitude_),
               Beside(amplitude_, new QLabel(Text(ui::SineAmplitudeUnit), this)));
  FocusFirst(period_);
}

SineRangeCommand CSinChgfreqDlg::entry() const {
  SineRangeCommand entry = command_;
  entry.periodText = Std(period_);
  entry.amplitudeText = Std(amplitude_);
  return entry;
}

// ---- CSinChghereDlg --------------------------------------------------------------------------

CSinChghereDlg::CSinChghereDlg(const SineHereCommand& command, QWidget* parent)
    : QDialog(parent),
      command_(command),
      period_(Edit(this, command.periodText, "period")),
      count_(Edit(this, command.countText, "count")) {
  QFormLayout* form = Frame(this, "CSinChghereDlg", ui::SineHereCaption, GeneratorButtons(this));
  form->addRow(BuddyLabel(this, ui::SineFrequencyLabel, period_), period_);
  form->addRow(BuddyLabel(this, ui::SineCountLabel, count_), count_);
  FocusFirst(period_);
}

SineHereCommand CSinChghereDlg::entry() const {
  SineHereCommand entry = command_;
  entry.periodText = Std(period_);
  entry.countText = Std(count_);
  return entry;
}

// ---- CWaveCompressDlg ------------------------------------------------------------------------

CWaveCompressDlg::CWaveCompressDlg(const std::string& factorText, QWidget* parent)
    : QDialog(parent), factor_(Edit(this, factorText, "factor")) {
  QFormLayout* form = Frame(this, "CWaveCompressDlg", ui::CompressCaption, GeneratorButtons(this));
  form->addRow(BuddyLabel(this, ui::CompressFactorLabel, factor_), factor_);
  // CR LF pairs in the text become single newlines so the label breaks once per line.
  auto* explanation = new QLabel(Text(ui::CompressExplanation).replace("\r\n", "\n"), this);
  explanation->setObjectName("explanation");
  form->addRow(explanation);
  FocusFirst(factor_);
}

std::string CWaveCompressDlg::entry() const { return Std(factor_); }

// ---- The commands ----------------------------------------------------------------------------

bool RunPatternCommand(QWidget* parent, EditCommandContext& ctx) {
  const std::optional<PatternCommand> command = BeginPatternCommand(ctx.doc, ctx.selection);
  if (!command) return false;
  QtGeneratorHost host(parent);
  ExpressionDrawContext draw = DrawContext(ctx, host);
  return RunGeneratorDialog<CStructPatDlg>(parent, ctx.doc, command->target, *command,
                                           [&](const PatternCommand& entry, int) {
                                             // A new progress window for each attempt; it is
                                             // destroyed when the accept call returns, before a
                                             // reopened dialog shows.
                                             QtGeneratorProgress progress(parent, ui::PatternCaption);
                                             return AcceptPatternDialog(draw, *command, entry.expression,
                                                                        entry.periodText, &progress);
                                           });
}

bool RunCounterCommand(QWidget* parent, EditCommandContext& ctx) {
  const std::optional<CounterCommand> command = BeginCounterCommand(ctx.doc, ctx.selection);
  if (!command) return false;
  QtGeneratorHost host(parent);
  ExpressionDrawContext draw = DrawContext(ctx, host);
  return RunGeneratorDialog<CDrawCounterDlg>(
      parent, ctx.doc, command->target, *command, [&](const CounterCommand& entry, int) {
        QtGeneratorProgress progress(parent, ui::CounterCaption);
        return AcceptCounterDialog(draw, *command, entry.startText, entry.startRadix, entry.incrementText,
                                   entry.incrementRadix, entry.periodText, &progress);
      });
}

bool RunClockCountCommand(QWidget* parent, EditCommandContext& ctx) {
  const std::optional<ClockCountCommand> command = BeginClockCountCommand(ctx.doc, ctx.selection);
  if (!command) return false;
  return RunGeneratorDialog<CClockCountDlg>(parent, ctx.doc, command->target, *command,
                                            [&](const ClockCountCommand& entry, int result) {
                                              // The clear button's result clears the count and
                                              // skips the typed values altogether.
                                              if (result == CClockCountDlg::kCleared) {
                                                return ClearClockCount(ctx.doc, *command);
                                              }
                                              return AcceptClockCount(ctx.doc, *command, entry.initialText,
                                                                      entry.countTarget);
                                            });
}

bool RunSineHereCommand(QWidget* parent, EditCommandContext& ctx) {
  // Without a point to start from there is nothing to draw.
  if (!ctx.here) return false;
  const std::optional<SineHereCommand> command = BeginSineHereCommand(ctx.doc, *ctx.here);
  if (!command) return false;
  QtGeneratorHost host(parent);
  ExpressionDrawContext draw = DrawContext(ctx, host);
  return RunGeneratorDialog<CSinChghereDlg>(parent, ctx.doc, command->target, *command,
                                            [&](const SineHereCommand& entry, int) {
                                              return AcceptSineHereDialog(draw, *command, entry.periodText,
                                                                          entry.countText);
                                            });
}

bool RunSineRangeCommand(QWidget* parent, EditCommandContext& ctx) {
  const std::optional<SineRangeCommand> command = BeginSineRangeCommand(ctx.doc, ctx.selection);
  if (!command) return false;
  QtGeneratorHost host(parent);
  ExpressionDrawContext draw = DrawContext(ctx, host);
  return RunGeneratorDialog<CSinChgfreqDlg>(parent, ctx.doc, command->target, *command,
                                            [&](const SineRangeCommand& entry, int) {
                                              return AcceptSineRangeDialog(draw, *command, entry.periodText,
                                                                           entry.amplitudeText);
                                            });
}

bool RunCompressCommand(QWidget* parent, EditCommandContext& ctx) {
  if (!CanCompress(ctx.doc, ctx.selection)) return false;
  QtGeneratorHost host(parent);
  ExpressionDrawContext draw = DrawContext(ctx, host);
  // The dialog opens next to the first selected row.
  const int row = std::min(ctx.selection.row1, ctx.selection.row2);
  const double viewRightTime = ctx.viewRightTime;
  // The dialog first shows a factor of "1"; after a refusal it shows the text typed.
  return RunGeneratorDialog<CWaveCompressDlg>(parent, ctx.doc, row, std::string("1"),
                                              [&](std::string& factorText, int) {
                                                return AcceptCompressDialog(draw, factorText, viewRightTime);
                                              });
}

}  // namespace pulsor
