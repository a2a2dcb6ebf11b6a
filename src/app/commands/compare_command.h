#pragma once
// The comparison command: a new untitled chart that shows where one open
// chart departs from another.

class QMenu;

namespace pulsor {

class CMainFrame;

// Adds "比較(&M)..." to `menu`.
void AddCompareCommand(CMainFrame& frame, QMenu& menu);

}  // namespace pulsor
