/*
 * Builds the comparison dialog from the titles of the open charts: two lists pick the charts, and
 * two check boxes say whether each chart's times count from its own origin. The accessors read the
 * widgets when called, so the caller reads them after exec returns.
 */
#include "app/dialogs/measure/compare_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/dialogs/files/export_dialogs.h"
#include "measure/compare_texts.h"

namespace pulsor {

CCompareSigsDlg::CCompareSigsDlg(const QStringList& titles, QWidget* parent)
    : QDialog(parent),
      first_(new QComboBox(this)),
      second_(new QComboBox(this)),
      alignFirst_(new QCheckBox(QString::fromUtf8(ui::CompareFirstOrigin), this)),
      alignSecond_(new QCheckBox(QString::fromUtf8(ui::CompareSecondOrigin), this)) {
  setObjectName("CCompareSigsDlg");
  setWindowTitle(QString::fromUtf8(ui::CompareCaption));
  first_->setObjectName("first");
  second_->setObjectName("second");
  alignFirst_->setObjectName("alignFirst");
  alignSecond_->setObjectName("alignSecond");
  first_->addItems(titles);
  second_->addItems(titles);
  // With no titles both lists select nothing, so first() and second() give -1.
  first_->setCurrentIndex(titles.isEmpty() ? -1 : 0);
  // For titles A, B, C the lists start on 0 and 1; with only A both start on 0, the same chart
  // twice until one is changed.
  second_->setCurrentIndex(titles.size() > 1 ? 1 : first_->currentIndex());
  first_->setMinimumContentsLength(24);
  second_->setMinimumContentsLength(24);

  auto* grid = new QGridLayout;
  auto* firstLabel = new QLabel(QString::fromUtf8(ui::CompareFirstLabel), this);
  firstLabel->setBuddy(first_);
  auto* secondLabel = new QLabel(QString::fromUtf8(ui::CompareSecondLabel), this);
  secondLabel->setBuddy(second_);
  grid->addWidget(firstLabel, 0, 0);
  grid->addWidget(first_, 0, 1);
  grid->addWidget(alignFirst_, 1, 1);
  grid->addWidget(secondLabel, 2, 0);
  grid->addWidget(second_, 2, 1);
  grid->addWidget(alignSecond_, 3, 1);

  QDialogButtonBox* buttons = AddOkCancel(this, ui::CompareRun, ui::CompareCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

// Each index is a position in titles, or -1 when titles was empty.
int CCompareSigsDlg::first() const { return first_->currentIndex(); }
int CCompareSigsDlg::second() const { return second_->currentIndex(); }
bool CCompareSigsDlg::alignFirst() const { return alignFirst_->isChecked(); }
bool CCompareSigsDlg::alignSecond() const { return alignSecond_->isChecked(); }

}  // namespace pulsor
