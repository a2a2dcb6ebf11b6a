#pragma once
// `pulsor render`: a chart drawn to PNG, SVG or PDF exactly as the editor
// draws it, without the layers that only the screen shows.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace pulsor {

struct RenderOptions {
  int width = 0;   // 0: the chart's own view width
  int height = 0;  // 0: tall enough for every row
  bool fit = false;
  std::string range;  // "FROM:TO", times relative to the origin
  // One PDF page per printed page, with the chart's print settings.
  bool pages = false;
  // With `pages`: monochrome print whatever the chart's settings say.
  bool monochrome = false;
};

// An application object for fonts when the process has none yet (it is
// given back to be kept while fonts are used); none when there is one.
std::unique_ptr<QApplication> EnsureApplication();

// Gives the process's exit status; messages go to `err`.
int RenderChart(const std::string& input, const std::string& output, const RenderOptions& options, std::ostream& err);

}  // namespace pulsor
