#pragma once
// The two dialogs of the WLF import: the one that asks for the converter's
// path (typed, browsed for, or searched), and the one that searches the disks
// for it while showing where it looks, with a button that stops it.

#include <QDialog>
#include <QString>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace pulsor {

// Searches off the user interface thread so the window stays alive; the
// folder being searched shows in the window, and the button asks the search
// to stop. Closes by itself when the search ends; `result()` is then the path
// found, or the previous path when nothing was found.
class CSearchDlg : public QDialog {
  Q_OBJECT

 public:
  // Searches `roots` in order; on Linux "/" skipping /proc, /sys and /dev.
  explicit CSearchDlg(QString previousPath, std::vector<std::string> roots = {"/"}, QWidget* parent = nullptr);
  ~CSearchDlg() override;

  const QString& result() const { return result_; }

 public Q_SLOTS:
  // Escape and the window's close box stop the search instead of leaving
  // it running behind a closed window.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Start();
  void Poll();
  void RequestStop();
  void StopWorker();

  QString previous_;
  QString result_;
  std::vector<std::string> roots_;
  QLabel* folderLabel_;
  QPushButton* cancel_;
  QTimer* poll_;
  bool started_ = false;

  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::mutex folderLock_;
  std::string folder_;  // where the search is, guarded by folderLock_
  std::string found_;   // written by the worker before done_
};

// Asks for the converter's path. Whatever the edit holds when the dialog
// closes, accepted or not, is what the caller stores.
class COtpWlfDlg : public QDialog {
  Q_OBJECT

 public:
  explicit COtpWlfDlg(const QString& converterPath, QWidget* parent = nullptr);

  QString converterPath() const;
  // Where the search button looks; "/" unless changed.
  void setSearchRoots(std::vector<std::string> roots) { searchRoots_ = std::move(roots); }

 private:
  void Browse();
  void Search();

  QLineEdit* path_;
  std::vector<std::string> searchRoots_{"/"};
};

}  // namespace pulsor
