#pragma once
// The option dialog of the binary, text and Intel HEX imports: sample size,
// radix (text only), bit order, byte order, bus or bits, the period and the
// duplicate-edge removal, over a RawImportOptions record.

#include <QDialog>
#include <string>

#include "import/import_common.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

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

}  // namespace pulsor
