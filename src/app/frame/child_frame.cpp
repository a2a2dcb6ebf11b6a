/*
 * A chart window that wraps a CPlsView and registers as an observer of the document that view
 * shows, so the title always reads the file name (or the untitled name) plus " *" while the
 * document is modified. SaveTo picks the simple-data writer or the chart writer by the path, shows
 * any failure or warning in a message box, then clears the modified flag and takes the new path.
 * Closing runs MaySave first, so the user can keep the window open.
 */
#include "app/frame/child_frame.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/frame/app_texts.h"
#include "app/frame/chart_view.h"
#include "document/document_file.h"
#include "document/simple_data_file.h"

namespace pulsor {

CChildFrame::CChildFrame(std::shared_ptr<CPlsDoc> doc, QString untitledName, QWidget* parent)
    : QMdiSubWindow(parent), view_(new CPlsView(doc, this)), untitledName_(std::move(untitledName)) {
  setWidget(view_);
  // The window is deleted once closed, and the destructor then removes it from the document's
  // observers.
  setAttribute(Qt::WA_DeleteOnClose);
  doc->AddObserver(this);
  UpdateTitle();
}

// The view's current document is the one last registered, by the constructor or by SetDocument, so
// this unregisters from the right one.
CChildFrame::~CChildFrame() { view_->doc().RemoveObserver(this); }

CPlsDoc& CChildFrame::doc() { return view_->doc(); }

void CChildFrame::SetDocument(std::shared_ptr<CPlsDoc> doc) {
  // This must run before the view switches, while doc() still returns the old document.
  view_->doc().RemoveObserver(this);
  doc->AddObserver(this);
  view_->SetDocument(std::move(doc));
  UpdateTitle();
}

void CChildFrame::setPath(const QString& path) {
  path_ = path;
  UpdateTitle();
}

QString CChildFrame::DisplayName() const { return path_.isEmpty() ? untitledName_ : QFileInfo(path_).fileName(); }

QString CChildFrame::SaveName() const {
  // The suggested name counts only until the chart has a path. After the first save, the file name
  // wins.
  if (path_.isEmpty() && !suggestedName_.isEmpty()) return suggestedName_;
  return DisplayName();
}

void CChildFrame::DocumentChanged() { UpdateTitle(); }

void CChildFrame::UpdateTitle() {
  setWindowTitle(DisplayName() + (view_->doc().IsModified() ? QStringLiteral(" *") : QString()));
}

bool CChildFrame::SaveTo(const QString& path) {
  std::string message, warning;
  // Only the simple-data writer can fill `warning`. The chart writer reports failures only.
  const bool saved = IsSimpleDataPath(path.toStdString())
                         ? SaveSimpleDataFile(doc(), path.toStdString(), &message, &warning)
                         : SaveDocumentFile(doc(), path.toStdString(), &message);
  if (!saved) {
    // The message's "\r\n" line breaks are one line break each on screen.
    QMessageBox::warning(this, QString::fromUtf8(ui::AppTitle),
                         QString::fromStdString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return false;
  }
  // A warning does not undo the save: the flag still clears and the path is still taken.
  if (!warning.empty()) {
    QMessageBox::warning(this, QString::fromUtf8(ui::AppTitle),
                         QString::fromStdString(warning).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }
  // This clears the flag before setPath, so the title that setPath redraws has no " *".
  doc().SetModified(false);
  setPath(path);
  return true;
}

bool CChildFrame::MaySave() {
  if (!doc().IsModified()) return true;
  auto answer = QMessageBox::question(this, QString::fromUtf8(ui::AppTitle),
                                      QString::fromUtf8(ui::AskSaveChanges).arg(DisplayName()),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Cancel vetoes the close and No discards the changes. Yes saves, and an untitled chart first
  // asks for a path, where cancelling the dialog counts as Cancel.
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::No) return true;
  QString target = path_;
  if (target.isEmpty()) {
    target = QFileDialog::getSaveFileName(this, QString(), DisplayName() + ".pzt", QString::fromUtf8(ui::FilterChart));
    if (target.isEmpty()) return false;
  }
  return SaveTo(target);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (!MaySave()) {
    // Ignoring the event keeps the window and its document open.
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace pulsor
