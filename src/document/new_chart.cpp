/*
 * Copies a preset's colors and line styles into the document, then lets each of its hide switches
 * override what was just set, and sets the screen and print zoom from a speed choice.
 */
#include "document/new_chart.h"

namespace pulsor {

void ApplyInitialSettingSet(CPlsDoc& doc, const InitialSettingSet& set) {
  doc.backgroundColor = set.backgroundColor;
  doc.frameColor = set.frameColor;
  doc.rowLineColor = set.rowLineColor;
  doc.columnLineColor = set.columnLineColor;
  // The main grid is the first of the time axis grids, so that list must not be empty here.
  doc.timeAxis.grids.front().color = set.gridColor;
  doc.defaultRowStyle.color = set.defaultColor;
  doc.currentStyle.color = set.defaultColor;
  doc.applyValueLineStyles = set.applyValueLineStyles ? 1 : 0;
  doc.hiddenMarkColor = set.hiddenMarkColor;
  doc.hiddenMarkStyle = set.hiddenMarkStyle;
  doc.timeAxis.originColor = set.originColor;
  doc.timeAxis.originStyle = set.originStyle;
  doc.rowLineStyle = set.rowLineStyle;
  doc.columnLineStyle = set.columnLineStyle;
  doc.ValueLineStyles = set.valueLineStyles;

  // What the preset hides wins over the styles it sets.
  if (!set.showNumberColumn) doc.numberColumnWidth = 0;
  if (!set.showIoColumn) doc.ioColumnWidth = 0;
  if (!set.showLogColumn) doc.logColumnWidth = 0;
  if (!set.showRuler) doc.timeAxis.rulerMode = 0;
  if (!set.showMainGrid) doc.timeAxis.grids.front().show = 0;
  if (!set.showFrame) doc.frameStyle = 3;
  if (!set.showRowLines) doc.rowLineStyle = 3;
  if (!set.showColumnLines) doc.columnLineStyle = 3;
}

void ApplySpeedChoice(CPlsDoc& doc, const SpeedChoice& speed) {
  TimeAxis& axis = doc.timeAxis;
  // Only the tick time and main grid step differ between choices, and each choice pairs them five
  // to one, such as 5e3 and 1e3 ps.
  axis.tickSpacing = 150;
  axis.tickStep = 1;
  axis.tickTime = speed.tickTime;
  axis.grids.front().step = speed.mainGridStep;
  // These are copied after the screen values are set, so the print zoom comes out equal to the
  // screen zoom.
  axis.printTickSpacing = axis.tickSpacing;
  axis.printTickTime = axis.tickTime;
  axis.printTickStep = axis.tickStep;
}

}  // namespace pulsor
