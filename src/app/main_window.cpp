#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>

#include "app/app_texts.h"

namespace pulsor {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), mdiArea_(new QMdiArea(this)) {
  setWindowTitle(QString::fromUtf8(ui::AppTitle));
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea_);
  CreateMenus();
  resize(1024, 720);
}

void CMainFrame::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QString::fromUtf8(ui::MenuFile));
  file->setObjectName("menuFile");
  QAction* exit = file->addAction(QString::fromUtf8(ui::MenuFileExit));
  exit->setObjectName("actionExit");
  exit->setShortcut(QKeySequence::Quit);
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

}  // namespace pulsor
