#pragma once
// The picture exports at the end of the export popup: the open chart drawn
// to PNG, SVG or PDF as `pulsor render` draws a chart file. Each asks which
// part of the chart to show, then for the file, then writes it.

class QMenu;

namespace pulsor {

class CMainFrame;

inline constexpr int ID_EXPORT_PNG = 33011;
inline constexpr int ID_EXPORT_SVG = 33012;
inline constexpr int ID_EXPORT_PDF = 33013;

// A separator and the three items, appended to `exportMenu`. They take part
// in the export popup's enabling pass (a chart with a row).
void AddPictureCommands(CMainFrame* frame, QMenu* exportMenu);

}  // namespace pulsor
