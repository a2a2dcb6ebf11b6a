#pragma once
// One chart window inside the main window: the view and the file it shows.

#include <QMdiSubWindow>
#include <memory>

#include "document/document.h"

namespace pulsor {

class CPlsView;

class CChildFrame : public QMdiSubWindow, public DocumentObserver {
  Q_OBJECT

 public:
  CChildFrame(std::shared_ptr<CPlsDoc> doc, QString untitledName, QWidget* parent = nullptr);
  ~CChildFrame() override;

  CPlsView* view() const { return view_; }
  CPlsDoc& doc();
  // The window shows `doc` from now on; see CPlsView::SetDocument.
  void SetDocument(std::shared_ptr<CPlsDoc> doc);
  const QString& path() const { return path_; }
  void setPath(const QString& path);
  // The file name, or "ChartN" for a chart never saved.
  QString DisplayName() const;
  // The name the save dialog proposes: the file's, or for a chart imported
  // from another file that file's base name, or "ChartN".
  QString SaveName() const;
  void SetSuggestedName(const QString& name) { suggestedName_ = name; }

  // Writes the chart to `path` (atomically); false after telling the user.
  bool SaveTo(const QString& path);
  // Asks to save unsaved changes; false when the user cancels.
  bool MaySave();

  void DocumentChanged() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void UpdateTitle();

  CPlsView* view_;
  QString path_;
  QString untitledName_;
  QString suggestedName_;
};

}  // namespace pulsor
