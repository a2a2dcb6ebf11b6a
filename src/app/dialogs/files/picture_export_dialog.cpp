/*
 * Asks which part of the chart a picture export covers, with two radio buttons in one button
 * group. The constructor checks one of them from the range passed in, and range() reads the choice
 * back from whichever button is checked. The OK and Cancel row comes from AddOkCancel.
 */
#include "app/dialogs/files/picture_export_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/commands/picture_texts.h"
#include "app/dialogs/files/export_dialogs.h"
#include "export/export_messages.h"

namespace pulsor {

CPictureExportDlg::CPictureExportDlg(PictureRange range, const QString& title, QWidget* parent)
    : QDialog(parent),
      visible_(new QRadioButton(QString::fromUtf8(ui::PictureRangeVisible), this)),
      chart_(new QRadioButton(QString::fromUtf8(ui::PictureRangeChart), this)) {
  setObjectName("CPictureExportDlg");
  setWindowTitle(title);
  visible_->setObjectName("rangeVisible");
  chart_->setObjectName("rangeChart");
  auto* group = new QButtonGroup(this);
  group->addButton(visible_);
  group->addButton(chart_);
  (range == PictureRange::Chart ? chart_ : visible_)->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(visible_);
  layout->addWidget(chart_);
  layout->addWidget(AddOkCancel(this, ui::DialogOk, ui::DialogCancel));
}

PictureRange CPictureExportDlg::range() const {
  return chart_->isChecked() ? PictureRange::Chart : PictureRange::Visible;
}

}  // namespace pulsor
