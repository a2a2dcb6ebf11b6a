#pragma once

#include <QMainWindow>

class QMdiArea;

namespace pulsor {

// The main frame: menus, bars and the area that holds one window per chart.
class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mdiArea_; }

 private:
  void CreateMenus();

  QMdiArea* mdiArea_ = nullptr;
};

}  // namespace pulsor
