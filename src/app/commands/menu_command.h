#pragma once
// A command of the main menu: the menu texts carry their shortcut after a
// tab, which Qt wants separately.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

namespace pulsor {

inline QAction* AddCommand(QMenu* menu, const char* text, const QString& name) {
  QString label = QString::fromUtf8(text);
  QString shortcut;
  const int tab = label.indexOf('\t');
  if (tab >= 0) {
    shortcut = label.mid(tab + 1);
    label = label.left(tab);
  }
  QAction* action = menu->addAction(label);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
  return action;
}

}  // namespace pulsor
