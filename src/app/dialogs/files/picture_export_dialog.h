#pragma once
// The question the picture exports ask before the save dialog: which part of
// the chart the picture shows.

#include <QDialog>

class QRadioButton;

namespace pulsor {

enum class PictureRange {
  Visible,  // what the window shows: its left time to its right edge, at its zoom
  Chart,    // the whole chart fitted into the window's width
};

class CPictureExportDlg : public QDialog {
  Q_OBJECT

 public:
  CPictureExportDlg(PictureRange range, const QString& title, QWidget* parent = nullptr);

  // The range as the dialog shows it chosen.
  PictureRange range() const;

 private:
  QRadioButton* visible_;
  QRadioButton* chart_;
};

}  // namespace pulsor
