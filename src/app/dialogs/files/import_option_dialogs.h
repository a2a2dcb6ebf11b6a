#pragma once
// The option dialogs of the imports: the binary, text and Intel HEX options
// (sample size, radix for text only, bit order, byte order, bus or bits, the
// period and the duplicate-edge removal, over a RawImportOptions record), the
// manuscript's and the WaveJSON period, the analyzer's data format and the four files of a
// tester pattern. Each has an "開く" and a "ｷｬﾝｾﾙ" button.

#include <QDialog>
#include <array>
#include <string>

#include "import/import_common.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace pulsor {

class SubOtpDlg : public QDialog {
  Q_OBJECT

 public:
  // Shows `options` (its mode picks the caption and whether the radix can
  // be chosen).
  explicit SubOtpDlg(const RawImportOptions& options, QWidget* parent = nullptr);
  // The record as the user left it.
  RawImportOptions options() const;

 private:
  RawImportOptions options_;
  QComboBox* dataSize_;
  QComboBox* radix_;
  QComboBox* bitOrder_;
  QComboBox* endian_;
  QComboBox* conversion_;
  QLineEdit* period_;
  QCheckBox* removeDuplicates_;
};

// The manuscript import's dialog: the period of one character.
class COtpPsmlDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COtpPsmlDlg(QWidget* parent = nullptr);
  std::string periodEntry() const;

 private:
  QLineEdit* period_;
};

// The WaveJSON import's dialog: the period of one wave character, starting
// on 10ns.
class COtpWaveJsonDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COtpWaveJsonDlg(QWidget* parent = nullptr);
  std::string periodEntry() const;

 private:
  QLineEdit* period_;
};

// The analyzer import's dialog: which instrument family wrote the file.
class CSubOtpLaDlg : public QDialog {
  Q_OBJECT

 public:
  // Starts on `format` (an index out of range starts on the first entry).
  explicit CSubOtpLaDlg(int format, QWidget* parent = nullptr);
  int format() const;

 private:
  QListWidget* formats_;
};

// The tester pattern import's dialog: the pin-name, pin-group,
// signal-condition and pattern files, each with a browse button.
class COtpVt800Dlg : public QDialog {
  Q_OBJECT

 public:
  enum File { PIN_NAMES, PIN_GROUPS, SIGNAL_CONDITIONS, PATTERN };
  using Paths = std::array<std::string, 4>;

  explicit COtpVt800Dlg(const Paths& paths, QWidget* parent = nullptr);
  Paths paths() const;

 private:
  void Browse(int file);

  std::array<QLineEdit*, 4> edits_{};
};

}  // namespace pulsor
