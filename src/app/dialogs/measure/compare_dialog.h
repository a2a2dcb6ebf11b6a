#pragma once
// The comparison's dialog: the two charts to compare, each with whether its
// times count from its time origin.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;

namespace pulsor {

class CCompareSigsDlg : public QDialog {
  Q_OBJECT

 public:
  // `titles`: the open charts in the order of the window list. The first
  // list starts on the first chart, the second on the second.
  explicit CCompareSigsDlg(const QStringList& titles, QWidget* parent = nullptr);

  int first() const;
  int second() const;
  bool alignFirst() const;
  bool alignSecond() const;

 private:
  QComboBox* first_;
  QComboBox* second_;
  QCheckBox* alignFirst_;
  QCheckBox* alignSecond_;
};

}  // namespace pulsor
