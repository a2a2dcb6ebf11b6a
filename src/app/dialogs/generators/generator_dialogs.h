#pragma once
// The dialogs of the small generators: a pattern row from a pattern
// expression ("CStructPatDlg"), a counter on a bus ("CDrawCounterDlg"), the
// numbering of a clock's pulses ("CClockCountDlg"), the two sine dialogs
// ("CSinChgfreqDlg" for a range, "CSinChghereDlg" from the pointer's time),
// stretching and compressing rows ("CWaveCompressDlg"); the progress window
// of a long generation; and the commands that run each dialog until the
// chart is drawn or the user cancels.
//
// The dialogs only hold what is typed; generators/wave_generators.h checks
// the entries, draws and commits. A refused entry closes the dialog, shows
// its message and opens the dialog again with what was typed.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <string>

#include "generators/wave_generators.h"

class QComboBox;
class QLineEdit;
class QProgressDialog;

namespace pulsor {

struct EditCommandContext;

// A long generation's progress as a window with a cancel button. The window
// appears only once the work has taken half a second; until then nothing
// but the generation runs. Once it is up, events are let through a few
// times a second so that it paints and its cancel button works.
class QtGeneratorProgress : public GeneratorProgress {
 public:
  static constexpr int kShowAfterMs = 500;

  QtGeneratorProgress(QWidget* parent, const char* caption);
  ~QtGeneratorProgress() override;
  bool Continue(double fraction) override;

 private:
  void Start();

  QWidget* parent_;
  QString caption_;
  std::unique_ptr<QProgressDialog> dialog_;
  QElapsedTimer sinceStart_;
  QElapsedTimer sinceEvents_;
};

// "ﾊﾟﾀｰﾝ式で描画": the pattern expression and the period of one letter.
class CStructPatDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CStructPatDlg(const PatternCommand& command, QWidget* parent = nullptr);
  // The command with what was typed.
  PatternCommand entry() const;

 private:
  PatternCommand command_;
  QLineEdit* expression_;
  QLineEdit* period_;
};

// "ｶｳﾝﾀの描画": the start value and the increment, each with its radix, and
// the period of one count.
class CDrawCounterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CDrawCounterDlg(const CounterCommand& command, QWidget* parent = nullptr);
  CounterCommand entry() const;

 private:
  CounterCommand command_;
  QLineEdit* start_;
  QComboBox* startRadix_;
  QLineEdit* increment_;
  QComboBox* incrementRadix_;
  QLineEdit* period_;
};

// "ｸﾛｯｸのｶｳﾝﾄ表示": the first number and which pulses are counted. Its
// clear button closes the dialog with kCleared.
class CClockCountDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kCleared = 2;

  explicit CClockCountDlg(const ClockCountCommand& command, QWidget* parent = nullptr);
  ClockCountCommand entry() const;

 private:
  ClockCountCommand command_;
  QLineEdit* initial_;
  QComboBox* target_;
};

// "sin波の設定": the frequency (or period) and the amplitude of a range.
class CSinChgfreqDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSinChgfreqDlg(const SineRangeCommand& command, QWidget* parent = nullptr);
  SineRangeCommand entry() const;

 private:
  SineRangeCommand command_;
  QLineEdit* period_;
  QLineEdit* amplitude_;
};

// "指定位置からsin波を描画": the frequency (or period) and how many of its
// periods are drawn.
class CSinChghereDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSinChghereDlg(const SineHereCommand& command, QWidget* parent = nullptr);
  SineHereCommand entry() const;

 private:
  SineHereCommand command_;
  QLineEdit* period_;
  QLineEdit* count_;
};

// "波形の圧縮・伸長": the factor, with what it means.
class CWaveCompressDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CWaveCompressDlg(const std::string& factorText, QWidget* parent = nullptr);
  // The factor typed.
  std::string entry() const;

 private:
  QLineEdit* factor_;
};

// The commands on the view's selection (sine-from-here on the point where
// the context menu was opened). Each opens its dialog next to the target row
// until the chart is drawn or the dialog is cancelled; the drawing commits.
// Each gives whether the chart changed.
bool RunPatternCommand(QWidget* parent, EditCommandContext& ctx);
bool RunCounterCommand(QWidget* parent, EditCommandContext& ctx);
// The clear button clears the numbers of the range instead.
bool RunClockCountCommand(QWidget* parent, EditCommandContext& ctx);
bool RunSineHereCommand(QWidget* parent, EditCommandContext& ctx);
bool RunSineRangeCommand(QWidget* parent, EditCommandContext& ctx);
bool RunCompressCommand(QWidget* parent, EditCommandContext& ctx);

}  // namespace pulsor
