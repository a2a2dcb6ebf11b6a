#pragma once
// The bus-value dialog ("CSetBusValueDlg") and the chart window's answer to
// the bus-value question of the value commands and the double-click.

#include <QDialog>
#include <QObject>
#include <QPointer>

#include "model/waveform_ops.h"
#include "view/edit/bus_value_entry.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace pulsor {

// One value for a bus segment, shown first as the segment's value; OK is
// offered once the field holds something.
class CSetBusValueDlg : public QDialog {
  Q_OBJECT

 public:
  CSetBusValueDlg(const CSignal& row, const BusValueEntry& entry, QWidget* parent = nullptr);
  BusValueEntry entry() const;

 private:
  void UpdateOk();

  QLineEdit* value_;
  QPushButton* ok_;
};

// Asks with CSetBusValueDlg at the mouse pointer, modal over `parent` (the
// chart widget, which owns the prompt).
class QtBusValuePrompt : public QObject, public BusValuePrompt {
  Q_OBJECT

 public:
  explicit QtBusValuePrompt(QWidget* parent);
  std::optional<std::string> AskBusValue(const CSignal& row, std::string_view current) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace pulsor
