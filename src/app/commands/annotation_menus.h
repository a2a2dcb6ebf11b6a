#pragma once
// The annotation commands in the menus: the main menu's "挿入(&I)" (shape
// tools, the shape selection, reversing arrows, cursor tools, cursor span
// keeping, marks, time-scale rows), the marks of its "ｼﾞｬﾝﾌﾟ(&J)" submenu,
// the ruler band's units in "表示(&V)", and the items the context menus of
// the chart window's regions get.
//
// Every command acts on one chart window: the active one for the main menu,
// the one clicked for a context menu ("here" is then where it was opened).

#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace pulsor {

class CPlsView;
class ChartContextMenu;

// The context menus' items, one function per region that has any.
void AddWaveformAnnotationItems(ChartContextMenu& menu, CPlsView& view);
void AddColumnAnnotationItems(ChartContextMenu& menu, CPlsView& view);
void AddRulerAnnotationItems(ChartContextMenu& menu, CPlsView& view);

class AnnotationMenus : public QObject {
  Q_OBJECT

 public:
  // Puts "挿入(&I)" into `bar` after `viewMenu`, the ruler units at the end
  // of `viewMenu`, and keeps the mark items of `jumpMenu` up to date each
  // time it opens. `activeView` gives the chart window the commands act on
  // (none disables them).
  AnnotationMenus(QMenuBar* bar, QMenu* viewMenu, QMenu* jumpMenu, std::function<CPlsView*()> activeView,
                  QObject* parent);

  // The check marks and enabled states from the active window.
  void Update();

 Q_SIGNALS:
  // A tool was armed or disarmed (the status bar's tool picture follows).
  void toolChanged();

 private:
  QAction* Command(QMenu* menu, const char* text, const char* name, std::function<void(CPlsView&)> command);
  void RebuildJumpItems();

  std::function<CPlsView*()> activeView_;
  QMenu* jumpMenu_;
  std::vector<QAction*> commands_;
  std::vector<QAction*> jumpItems_;  // the separator, the marks and "その他..."
  QAction* shapeTools_[5] = {};
  QAction* selectTool_ = nullptr;
  QAction* cursorTools_[3] = {};
  QAction* reverseArrows_ = nullptr;
  QAction* keepWidth_ = nullptr;
  QAction* keepTrigger_ = nullptr;
  QAction* deleteMark_ = nullptr;
};

}  // namespace pulsor
