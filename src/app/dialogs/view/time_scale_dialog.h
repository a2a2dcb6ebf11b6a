#pragma once
// The time-scale dialog ("追加する目盛のｽﾀｲﾙ"): the kind of scale (time,
// custom units, degrees) and its fields. The same dialog adds a time-scale
// row ("時間目盛の追加", "時間目盛の挿入") and changes one ("時間目盛の設定");
// the caller says what OK does with the fields.

#include <QDialog>
#include <functional>
#include <string>

#include "model/row_options.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace pulsor {

// What OK does with the fields: the message to show (the dialog stays
// open) or an empty text.
using TimeScaleAction = std::function<std::string(const TimeScaleOptions&)>;

class CTimeScaleDlg : public QDialog {
  Q_OBJECT

 public:
  CTimeScaleDlg(const QString& caption, const TimeScaleOptions& options, TimeScaleAction action,
                QWidget* parent = nullptr);

  // The fields as they stand.
  TimeScaleOptions options() const;
  void accept() override;

 private:
  void UpdateEnabled();

  TimeScaleAction action_;
  QRadioButton* time_;
  QRadioButton* custom_;
  QRadioButton* angle_;
  QLineEdit* width_;
  QLineEdit* unitName_;
  QComboBox* unitPosition_;
  QLineEdit* degreeTime_;
  QLineEdit* interval_;
  QCheckBox* loop_;
};

// Runs the dialog until `action` takes its fields (true) or it is cancelled
// (false). Commits nothing itself: the action or the caller does.
bool RunTimeScaleDialog(QWidget* parent, const QString& caption, const TimeScaleOptions& options,
                        const TimeScaleAction& action);

}  // namespace pulsor
