#pragma once
// The two jump dialogs: a time to bring under the tracking pointer, typed as
// a time relative to the origin ("ｼﾞｬﾝﾌﾟ") or as an amount from the tracking
// pointer's time ("相対時間ｼﾞｬﾝﾌﾟ"). Each stays open until its text reads as
// a time.

#include <QDialog>

#include "document/document.h"

class QLineEdit;

namespace pulsor {

class CJumpDlg : public QDialog {
  Q_OBJECT

 public:
  CJumpDlg(const TimeAxis& axis, const QString& initialText, QWidget* parent = nullptr);

  // The absolute time to jump to, once accepted.
  double target() const { return target_; }
  void accept() override;

 private:
  const TimeAxis& axis_;
  QLineEdit* time_;
  double target_ = 0;
};

class CRelativeJumpDlg : public QDialog {
  Q_OBJECT

 public:
  // `trackingOffset`: the tracking pointer's time, relative to the origin.
  CRelativeJumpDlg(const CPlsDoc& doc, double trackingOffset, const QString& initialText,
                   QWidget* parent = nullptr);

  double target() const { return target_; }
  void accept() override;

 private:
  const CPlsDoc& doc_;
  double trackingOffset_;
  QLineEdit* amount_;
  double target_ = 0;
};

}  // namespace pulsor
