/*
 * Builds the status bar's read-out (the main grid step, or a selection's width with its frequency)
 * and the Log column's text for a row at a time, reading the document without changing it.
 */
#include "view/input/read_outs.h"

#include <iterator>

#include "model/time_value.h"
#include "view/view_texts.h"

namespace pulsor {

std::string MainGridReadOut(const CPlsDoc& doc) {
  std::string text = ui::MainGridReadOut;
  const std::string step = FormatTime(doc.timeAxis.MainGridStep());
  // Only the first "%s" is replaced; a template without one comes back unchanged.
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, step);
  return text;
}

std::string StatusReadOut(const CPlsDoc& doc, double selectedWidth) {
  if (selectedWidth == 0) return MainGridReadOut(doc);
  return FormatTime(selectedWidth) + ui::SelectionReadOutSeparator + FormatFrequency(selectedWidth);
}

std::string LogText(const CSignal& row, double t) {
  if (row.kind == KIND_ROW || row.kind == KIND_SINE || row.kind == KIND_CAPACITOR) return {};
  int value = -1;
  std::string text;
  if (row.ValueAt(t, value, text) < 0) return {};
  if (value == LV_BUS) return row.prefix + text + row.suffix;
  if (value < 0 || value >= static_cast<int>(std::size(ui::ValueNames))) return {};
  return ui::ValueNames[value];
}

}  // namespace pulsor
