#pragma once
// The help menu: the manual, opened in the desktop's browser, and the about
// box.

#include <QString>
#include <QStringList>
#include <functional>

class QMenuBar;
class QUrl;
class QWidget;

namespace pulsor {

// Where the manual's front page is looked for, in order: installed with the
// program (<prefix>/share/doc/pulsor/manual, the program in <prefix>/bin),
// then the source tree it was built from, for a run out of a build tree.
QStringList ManualLocations(const QString& programDir);

// How the help command finds and shows the manual. The editor uses the
// locations above and QDesktopServices; a test puts in its own so that no
// browser starts.
struct HelpOpening {
  QStringList manualLocations;
  std::function<bool(const QUrl&)> openUrl;
};
HelpOpening& CurrentHelpOpening();

// Opens the first manual page of `how` that exists; when there is none or
// the desktop cannot open it, says so in a message box over `parent`.
bool OpenManual(QWidget* parent, const HelpOpening& how);

// Adds the "ﾍﾙﾌﾟ(&H)" menu to `bar`: the manual and the about box.
void AddHelpMenu(QWidget& frame, QMenuBar& bar);

}  // namespace pulsor
