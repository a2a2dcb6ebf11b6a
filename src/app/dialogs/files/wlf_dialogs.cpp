/*
 * Dialogs for locating the converter that the WLF import runs. COtpWlfDlg holds the path: Browse
 * picks a file, and Search runs CSearchDlg, whose result replaces the path. CSearchDlg runs
 * SearchConverter on a worker thread once it is shown. The worker publishes the folder it enters
 * under folderLock_, and a 100 ms timer on the GUI thread copies that folder into the label. When
 * done_ is set, the timer joins the worker and accepts with the found path or the previous one.
 * Cancel only sets stop_, which the search sees at the next folder it enters.
 */
#include "app/dialogs/files/wlf_dialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/frame/app_texts.h"
#include "app/commands/import_commands.h"
#include "import/import_messages.h"
#include "import/wlf_reader.h"

namespace pulsor {

namespace {

// CRLF pairs become single line breaks, so the message texts show without doubled breaks.
QString Text(std::string_view text) {
  QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Folders that hold no programs, only views of the running system; reading
// them can block or never end.
const std::vector<std::string> kSkippedFolders = {"/proc", "/sys", "/dev"};

}  // namespace

// ---- Searching for the converter -------------------------------------------------------

CSearchDlg::CSearchDlg(QString previousPath, std::vector<std::string> roots, QWidget* parent)
    : QDialog(parent),
      previous_(std::move(previousPath)),
      roots_(std::move(roots)),
      folderLabel_(new QLabel(Text(msg::WlfSearching), this)),
      cancel_(new QPushButton(Text(msg::WlfCancel), this)),
      poll_(new QTimer(this)) {
  setObjectName("CSearchDlg");
  setWindowTitle(Text(msg::WlfSearchCaption));
  folderLabel_->setObjectName("searchFolder");
  folderLabel_->setMinimumWidth(420);
  // Plain text, so a folder name is shown exactly as the worker reports it.
  folderLabel_->setTextFormat(Qt::PlainText);
  cancel_->setObjectName("cancelSearch");
  // Not auto-default, so Enter does not press Cancel.
  cancel_->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Text(msg::WlfSearchText), this));
  layout->addWidget(folderLabel_);
  layout->addWidget(cancel_, 0, Qt::AlignRight);
  connect(cancel_, &QPushButton::clicked, this, &CSearchDlg::RequestStop);
  poll_->setInterval(100);
  connect(poll_, &QTimer::timeout, this, &CSearchDlg::Poll);
}

CSearchDlg::~CSearchDlg() {
  // stop_ is set before the join, so a search still running ends at its next folder rather than
  // the destructor waiting for the whole search.
  stop_ = true;
  StopWorker();
}

void CSearchDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The show event can arrive again when the dialog is shown again; started_ lets the search start
  // only once.
  if (started_) return;
  started_ = true;
  // The search starts once the window is on screen.
  QTimer::singleShot(100, this, &CSearchDlg::Start);
}

void CSearchDlg::Start() {
  // If the dialog closed within the 100 ms delay, no worker is created; reject() saw that through
  // worker_.joinable().
  if (!isVisible()) return;  // closed before the search began
  result_.clear();
  class Observer : public SearchObserver {
   public:
    explicit Observer(CSearchDlg& dialog) : dialog_(dialog) {}
    bool Entering(const std::string& folder) override {
      // Once a stop is requested, Entering returns false and leaves the shown folder unchanged.
      if (dialog_.stop_) return false;
      std::lock_guard lock(dialog_.folderLock_);
      dialog_.folder_ = folder;
      return true;
    }

   private:
    CSearchDlg& dialog_;
  };
  // The worker writes found_ before setting done_; Poll reads found_ only after seeing done_ and
  // joining the thread.
  worker_ = std::thread([this] {
    Observer observer(*this);
    found_ = SearchConverter(roots_, kSkippedFolders, &observer);
    done_ = true;
  });
  poll_->start();
}

void CSearchDlg::Poll() {
  {
    std::lock_guard lock(folderLock_);
    // The label is left as it was until the worker has entered a folder.
    if (!folder_.empty()) folderLabel_->setText(QString::fromStdString(folder_));
  }
  if (!done_) return;
  poll_->stop();
  // The join ends the worker before found_ is read, so the thread is finished when the dialog is
  // accepted.
  StopWorker();
  // An empty result shows the not-found warning and gives back the path the search started from.
  if (found_.empty()) {
    QMessageBox::warning(this, Text(ui::AppTitle), Text(msg::WlfNotFoundBySearch));
    result_ = previous_;
  } else {
    result_ = QString::fromStdString(found_);
  }
  accept();
}

void CSearchDlg::RequestStop() {
  stop_ = true;
  cancel_->setText(Text(ui::SearchCancelling));
  cancel_->setEnabled(false);
}

void CSearchDlg::reject() {
  // Before the search started there is nothing to wait for.
  if (!started_ || !worker_.joinable()) {
    result_ = previous_;
    QDialog::reject();
    return;
  }
  RequestStop();
}

void CSearchDlg::StopWorker() {
  if (worker_.joinable()) worker_.join();
}

// ---- The converter's path --------------------------------------------------------------

COtpWlfDlg::COtpWlfDlg(const QString& converterPath, QWidget* parent)
    : QDialog(parent), path_(new QLineEdit(converterPath, this)) {
  setObjectName("COtpWlfDlg");
  setWindowTitle(Text(msg::WlfDialogCaption));
  path_->setObjectName("converterPath");
  path_->setMinimumWidth(360);
  auto* label = new QLabel(Text(msg::WlfPathLabel), this);
  label->setBuddy(path_);
  auto* browse = new QPushButton(Text(msg::WlfBrowse), this);
  browse->setObjectName("browse");
  browse->setAutoDefault(false);
  auto* search = new QPushButton(Text(msg::WlfSearch), this);
  search->setObjectName("search");
  search->setAutoDefault(false);
  auto* explanation = new QLabel(Text(msg::WlfExplanation).trimmed(), this);
  explanation->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* open = buttons->addButton(Text(msg::WlfOpen), QDialogButtonBox::AcceptRole);
  open->setObjectName("open");
  // Open is the default button, so Enter in the path field accepts the dialog.
  open->setDefault(true);
  buttons->addButton(Text(msg::WlfCancel), QDialogButtonBox::RejectRole)->setObjectName("cancel");

  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0, 1, 3);
  layout->addWidget(path_, 1, 0);
  layout->addWidget(browse, 1, 1);
  layout->addWidget(search, 1, 2);
  layout->addWidget(explanation, 2, 0, 1, 3);
  layout->addWidget(buttons, 3, 0, 1, 3);

  connect(browse, &QPushButton::clicked, this, &COtpWlfDlg::Browse);
  connect(search, &QPushButton::clicked, this, &COtpWlfDlg::Search);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString COtpWlfDlg::converterPath() const { return path_->text(); }

void COtpWlfDlg::Browse() {
  QString path = AskOpenFileName(this, Text(msg::WlfBrowseCaption), msg::WlfBrowseFilter, "exe");
  // An empty name from the file dialog leaves the typed path unchanged.
  if (!path.isEmpty()) path_->setText(path);
}

void COtpWlfDlg::Search() {
  // The current field text is passed as the previous path, so a search that finds nothing or is
  // closed early puts that text back.
  CSearchDlg dialog(path_->text(), searchRoots_, this);
  dialog.exec();
  path_->setText(dialog.result());
}

}  // namespace pulsor
