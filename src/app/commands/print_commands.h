#pragma once
// The print commands and the embedded-item commands in the main menu.
//
// File menu: "印刷(&P)..." (the preview, whose print button prints), and the
// print settings submenu: the printer, the print zoom, the print options,
// the print area and its reset. Edit menu, after the clipboard commands:
// copy as item, the item area, the item style.
//
// Every command acts on the active chart window.

#include <QObject>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace pulsor {

class CMainFrame;
class CPlsView;

class PrintCommands : public QObject {
  Q_OBJECT

 public:
  explicit PrintCommands(CMainFrame* frame);

  // Appends "印刷(&P)..." and the print settings submenu to `fileMenu`.
  void AddFileCommands(QMenu* fileMenu);
  // Puts the item commands into `editMenu` after its clipboard commands
  // (before the separator ahead of "select all"; at the end without one).
  void AddEditCommands(QMenu* editMenu);
  // The enabled states from the active window.
  void Update();

 private:
  QAction* Command(QMenu* menu, const char* text, const char* name, void (PrintCommands::*run)(CPlsView&));

  void Print(CPlsView& view);
  void Printer(CPlsView& view);
  void PrintScale(CPlsView& view);
  void PrintOptionsCommand(CPlsView& view);
  void PrintArea(CPlsView& view);
  void PrintAreaClear(CPlsView& view);
  void CopyAsItem(CPlsView& view);
  void ItemStyleCommand(CPlsView& view);
  void ItemArea(CPlsView& view);

  CMainFrame* frame_;
  std::vector<QAction*> commands_;
  // Enabled only with a selection.
  std::vector<QAction*> selectionCommands_;
  QAction* areaClear_ = nullptr;
};

}  // namespace pulsor
