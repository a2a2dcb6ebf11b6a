#pragma once
// The analog export's option dialog and its profile copy dialog. The option
// dialog edits the chart's voltage profiles in place: every change of an
// edit is kept at once, even when the dialog is then cancelled.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "document/export_settings_record.h"
#include "export/analog_writer.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace pulsor {

class CPtoTxtAnaDlg : public QDialog {
  Q_OBJECT

 public:
  // `askImportFile` asks for the settings file to import from; an empty
  // path is Cancel.
  CPtoTxtAnaDlg(AnalogExportOptions& options, std::vector<VoltageProfile>& profiles, const QString& title,
                std::function<QString()> askImportFile, QWidget* parent = nullptr);
  void accept() override;

  // The copy button's popup (its two actions are named "copyProfiles" and
  // "importProfiles").
  QMenu* copyMenu() const { return copyMenu_; }

 private:
  void Refresh();
  void Edited(ProfileField field, const QString& text);
  void OpenCopyMenu();
  void CopyBetweenSignals();
  void ImportFromSettings();
  int SelectedRow() const;

  AnalogExportOptions& options_;
  std::vector<VoltageProfile>& profiles_;
  std::function<QString()> askImportFile_;
  QListWidget* list_;
  std::vector<std::pair<ProfileField, QLineEdit*>> edits_;
  QPushButton* copyButton_;
  QMenu* copyMenu_;
  bool refreshing_ = false;
};

// Copies the values of one source profile into the chosen destinations.
// OK without a destination does nothing and the dialog stays open.
class CCopyVEProfileDlg : public QDialog {
  Q_OBJECT

 public:
  CCopyVEProfileDlg(bool import, const std::vector<VoltageProfile>& sources,
                    std::vector<VoltageProfile>& destinations, QWidget* parent = nullptr);
  void accept() override;

 private:
  const std::vector<VoltageProfile>& sources_;
  std::vector<VoltageProfile>& destinations_;
  QComboBox* source_;
  QListWidget* destinationList_;
};

}  // namespace pulsor
