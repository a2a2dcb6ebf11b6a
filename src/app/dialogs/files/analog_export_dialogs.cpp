/*
 * Implements two dialogs that edit a list of voltage profiles in place, through references held
 * for the dialog's lifetime. CPtoTxtAnaDlg lists the profile names beside ten line edits for the
 * selected profile. Each edit writes into that profile as it is typed, Refresh reloads the edits
 * when the selection changes, and accept stores the selected row in the options. Its copy button
 * opens a menu that runs CCopyVEProfileDlg either among the profiles themselves or from profiles
 * imported from a file that askImportFile_ names. CCopyVEProfileDlg copies one source profile onto
 * the chosen destinations.
 */
#include "app/dialogs/files/analog_export_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/frame/app_texts.h"
#include "app/dialogs/files/export_dialogs.h"
#include "export/export_messages.h"

namespace pulsor {

namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// Gives the UTF-8 bytes of the text as a std::string.
std::string Std(const QString& text) { return text.toUtf8().toStdString(); }

// The edits' object names carry their control ids.
struct EditControl {
  ProfileField field;
  const char* name;
};
// There are ten edits, one per ProfileField used. This order is the order in which the edits are
// created and stored in edits_, while the layout places each edit by its field.
constexpr EditControl kEdits[] = {
    {ProfileField::High, "edit1040"},        {ProfileField::Quad2, "edit1041"},
    {ProfileField::Quad1, "edit1042"},       {ProfileField::Low, "edit1043"},
    {ProfileField::RiseWidth, "edit1047"},   {ProfileField::FallWidth, "edit1048"},
    {ProfileField::RisePercent, "edit1045"}, {ProfileField::FallPercent, "edit1046"},
    {ProfileField::From, "edit1024"},        {ProfileField::To, "edit1025"},
};

}  // namespace

// ---- CPtoTxtAnaDlg ------------------------------------------------------------------

CPtoTxtAnaDlg::CPtoTxtAnaDlg(AnalogExportOptions& options, std::vector<VoltageProfile>& profiles,
                             const QString& title, std::function<QString()> askImportFile, QWidget* parent)
    : QDialog(parent),
      options_(options),
      profiles_(profiles),
      askImportFile_(std::move(askImportFile)),
      list_(new QListWidget(this)),
      copyButton_(new QPushButton(Text(ui::AnalogCopyButton), this)),
      copyMenu_(new QMenu(this)) {
  setObjectName("CPtoTxtAnaDlg");
  setWindowTitle(title);
  list_->setObjectName("list1044");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const VoltageProfile& profile : profiles_) list_->addItem(Text(profile.name));
  copyButton_->setObjectName("button1049");
  copyButton_->setAutoDefault(false);
  copyMenu_->setObjectName("IDR_COPY_VEPROFILE");
  QAction* copy = copyMenu_->addAction(Text(ui::AnalogCopyMenu));
  copy->setObjectName("copyProfiles");
  copy->setData(ui::ID_COPY_VEPROFILE);
  QAction* import = copyMenu_->addAction(Text(ui::AnalogImportMenu));
  import->setObjectName("importProfiles");
  import->setData(ui::ID_IMPORT_VEPROFILE);
  connect(copy, &QAction::triggered, this, [this] { CopyBetweenSignals(); });
  connect(import, &QAction::triggered, this, [this] { ImportFromSettings(); });
  // The button only pops up the menu; the two menu actions do the work.
  connect(copyButton_, &QPushButton::clicked, this, [this] { OpenCopyMenu(); });

  for (const EditControl& control : kEdits) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(control.name);
    const ProfileField field = control.field;
    // The field is captured by value, so each edit's textChanged reports its own field to Edited.
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) { Edited(field, text); });
    edits_.emplace_back(control.field, edit);
  }
  // Finds an edit by its field and falls back to the first edit for a field with none. Every field
  // placed below is in kEdits, so the fallback is not reached here.
  auto editOf = [this](ProfileField field) {
    for (auto& [f, edit] : edits_) {
      if (f == field) return edit;
    }
    return edits_.front().second;
  };

  auto* voltage = new QGroupBox(Text(ui::AnalogVoltageGroup), this);
  auto* voltageGrid = new QGridLayout(voltage);
  const std::pair<const char*, ProfileField> levels[] = {{ui::AnalogHigh, ProfileField::High},
                                                         {ui::AnalogQuad2, ProfileField::Quad2},
                                                         {ui::AnalogQuad1, ProfileField::Quad1},
                                                         {ui::AnalogLow, ProfileField::Low}};
  int row = 0;
  for (const auto& [label, field] : levels) {
    auto* text = new QLabel(Text(label), voltage);
    // The label's buddy lets its mnemonic move focus to the edit.
    text->setBuddy(editOf(field));
    voltageGrid->addWidget(text, row, 0);
    voltageGrid->addWidget(editOf(field), row, 1);
    voltageGrid->addWidget(new QLabel(Text(ui::AnalogVolt), voltage), row, 2);
    ++row;
  }

  auto* edges = new QGroupBox(Text(ui::AnalogEdgeGroup), this);
  auto* edgeGrid = new QGridLayout(edges);
  // Each edge row holds, in columns 0 to 4: the width label, width edit, position label, position
  // edit and a percent sign.
  auto addEdgeRow = [&](int r, const char* widthLabel, ProfileField width, const char* positionLabel,
                        ProfileField position) {
    auto* w = new QLabel(Text(widthLabel), edges);
    w->setBuddy(editOf(width));
    auto* p = new QLabel(Text(positionLabel), edges);
    p->setBuddy(editOf(position));
    edgeGrid->addWidget(w, r, 0);
    edgeGrid->addWidget(editOf(width), r, 1);
    edgeGrid->addWidget(p, r, 2);
    edgeGrid->addWidget(editOf(position), r, 3);
    edgeGrid->addWidget(new QLabel(Text(ui::AnalogPercent), edges), r, 4);
  };
  addEdgeRow(0, ui::AnalogRiseWidth, ProfileField::RiseWidth, ui::AnalogRisePosition, ProfileField::RisePercent);
  addEdgeRow(1, ui::AnalogFallWidth, ProfileField::FallWidth, ui::AnalogFallPosition, ProfileField::FallPercent);

  auto* profile = new QGroupBox(Text(ui::AnalogProfileGroup), this);
  auto* profileLayout = new QVBoxLayout(profile);
  profileLayout->addWidget(voltage);
  profileLayout->addWidget(edges);
  auto* range = new QHBoxLayout;
  auto* rangeLabel = new QLabel(Text(ui::AnalogRange), profile);
  rangeLabel->setBuddy(editOf(ProfileField::From));
  range->addWidget(rangeLabel);
  range->addWidget(editOf(ProfileField::From));
  range->addWidget(new QLabel(Text(ui::AnalogTilde), profile));
  range->addWidget(editOf(ProfileField::To));
  profileLayout->addLayout(range);
  profileLayout->addWidget(copyButton_, 0, Qt::AlignLeft);

  auto* listLabel = new QLabel(Text(ui::AnalogSignalList), this);
  listLabel->setBuddy(list_);
  auto* left = new QVBoxLayout;
  left->addWidget(listLabel);
  left->addWidget(list_);
  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addWidget(profile);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(AddOkCancel(this, ui::AnalogRunButton, ui::AnalogCancelButton));

  // The stored selection is restored only when it is a valid row. The selection signal is
  // connected afterwards, so restoring it does not call Refresh; the explicit Refresh call below
  // does.
  if (options_.selected >= 0 && options_.selected < list_->count()) list_->setCurrentRow(options_.selected);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { Refresh(); });
  Refresh();
}

// Gives -1 unless exactly one item is selected and it indexes a profile; for example, an empty
// selection gives -1.
int CPtoTxtAnaDlg::SelectedRow() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.size() != 1) return -1;
  const int row = list_->row(selected.front());
  return row >= 0 && static_cast<size_t>(row) < profiles_.size() ? row : -1;
}

void CPtoTxtAnaDlg::Refresh() {
  const int row = SelectedRow();
  // refreshing_ blocks Edited while setText fires textChanged, so loading a profile into the edits
  // does not write its texts back through SetProfileField.
  refreshing_ = true;
  for (auto& [field, edit] : edits_) {
    // With no single selection, every edit is emptied and disabled.
    edit->setText(row >= 0 ? Text(ProfileFieldText(profiles_[static_cast<size_t>(row)], field)) : QString());
    edit->setEnabled(row >= 0);
  }
  refreshing_ = false;
}

void CPtoTxtAnaDlg::Edited(ProfileField field, const QString& text) {
  if (refreshing_) return;
  const int row = SelectedRow();
  // Each change is written into the selected profile at once, with no separate apply step. This
  // class's Cancel path therefore leaves such edits in the caller's vector.
  if (row >= 0) SetProfileField(profiles_[static_cast<size_t>(row)], field, Std(text));
}

void CPtoTxtAnaDlg::OpenCopyMenu() {
  // Pops up the menu at the button's bottom-left corner, mapped to global coordinates.
  copyMenu_->popup(copyButton_->mapToGlobal(copyButton_->rect().bottomLeft()));
}

void CPtoTxtAnaDlg::CopyBetweenSignals() {
  if (profiles_.empty()) return;
  // The same vector is both source and destination, so copying writes into the profiles listed
  // here. Refresh then reloads the edits.
  CCopyVEProfileDlg dialog(false, profiles_, profiles_, this);
  dialog.exec();
  Refresh();
}

void CPtoTxtAnaDlg::ImportFromSettings() {
  // Does nothing when there are no profiles to receive an import.
  if (profiles_.empty()) return;
  const QString path = askImportFile_ ? askImportFile_() : QString();
  // An empty path, which is also the result when no callback is set, ends the import.
  if (path.isEmpty()) return;
  const ImportedProfiles imported = ImportVoltageProfiles(Std(path));
  // A failed import shows its message with "\r\n" turned into "\n". The copy dialog still opens
  // afterwards, with whatever profiles came back.
  if (!imported.ok) {
    QString shown = Text(imported.message);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ui::AppTitle), shown, QMessageBox::Ok, this);
    box.exec();
  }
  CCopyVEProfileDlg dialog(true, imported.profiles, profiles_, this);
  dialog.exec();
  Refresh();
}

// Records the selection (-1 when there is none) before closing.
void CPtoTxtAnaDlg::accept() {
  options_.selected = SelectedRow();
  QDialog::accept();
}

// ---- CCopyVEProfileDlg ----------------------------------------------------------------

CCopyVEProfileDlg::CCopyVEProfileDlg(bool import, const std::vector<VoltageProfile>& sources,
                                     std::vector<VoltageProfile>& destinations, QWidget* parent)
    : QDialog(parent),
      sources_(sources),
      destinations_(destinations),
      source_(new QComboBox(this)),
      destinationList_(new QListWidget(this)) {
  setObjectName("CCopyVEProfileDlg");
  // The word chosen for import or copy is put in front of the title and of each of the three
  // labels.
  const QString word = Text(import ? ui::ProfileImportWord : ui::ProfileCopyWord);
  setWindowTitle(Text(ui::ProfileCopyTitle) + word);
  source_->setObjectName("combo1051");
  destinationList_->setObjectName("list1081");
  // Several destinations may be selected at once.
  destinationList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const VoltageProfile& profile : sources_) source_->addItem(Text(profile.name));
  // The first source is preselected whenever there is one.
  if (source_->count() > 0) source_->setCurrentIndex(0);
  for (const VoltageProfile& profile : destinations_) destinationList_->addItem(Text(profile.name));

  auto* sourceLabel = new QLabel(word + Text(ui::ProfileCopySource), this);
  sourceLabel->setObjectName("label1053");
  sourceLabel->setBuddy(source_);
  auto* destinationLabel = new QLabel(word + Text(ui::ProfileCopyDestination), this);
  destinationLabel->setObjectName("label1054");
  destinationLabel->setBuddy(destinationList_);
  auto* note = new QLabel(word + Text(ui::ProfileCopyNote), this);
  note->setObjectName("label1055");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sourceLabel);
  layout->addWidget(source_);
  layout->addWidget(destinationLabel);
  layout->addWidget(destinationList_);
  layout->addWidget(note);
  layout->addWidget(AddOkCancel(this, ui::DialogOk, ui::DialogCancel));
}

void CCopyVEProfileDlg::accept() {
  const int source = source_->currentIndex();
  // With no valid source, for example after an empty import, the dialog stays open.
  if (source < 0 || static_cast<size_t>(source) >= sources_.size()) return;
  std::vector<int> chosen;
  // Destination rows are collected in the order selectedItems returns them.
  for (QListWidgetItem* item : destinationList_->selectedItems()) chosen.push_back(destinationList_->row(item));
  // Nothing chosen: the dialog stays open.
  if (!CopyProfileTo(sources_[static_cast<size_t>(source)], destinations_, chosen)) return;
  QDialog::accept();
}

}  // namespace pulsor
