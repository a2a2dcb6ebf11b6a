#pragma once
// `pulsor render` and the editor's picture exports: a chart drawn to PNG,
// SVG or PDF exactly as the editor draws it, without the layers that only
// the screen shows.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace pulsor {

class CPlsDoc;

struct RenderOptions {
  int width = 0;   // 0: the chart's own view width
  int height = 0;  // 0: tall enough for every row
  bool fit = false;
  std::string range;  // "FROM:TO", times relative to the origin
  // One PDF page per printed page, with the chart's print settings.
  bool pages = false;
  // With `pages`: monochrome print whatever the chart's settings say.
  bool monochrome = false;
  // The name the output carries (the SVG's title, the printed pages' file
  // name); `pulsor render` gives the chart file's name when it is empty.
  std::string title;
};

// An application object for fonts when the process has none yet (it is
// given back to be kept while fonts are used); none when there is one.
std::unique_ptr<QApplication> EnsureApplication();

// Draws `doc` into `output`, the format chosen by its extension (.png, .svg,
// .pdf). With neither `fit` nor `range` the picture shows what the chart's
// window shows: its left time and zoom, as wide as the window unless `width`
// says otherwise. The file is made in memory and written atomically, so a
// failure leaves an earlier file as it was. The chart comes back as it was
// (its view, clocks and print settings). False with `message` saying why.
bool RenderDocument(CPlsDoc& doc, const std::string& output, const RenderOptions& options, std::string* message);

// Loads `input` and renders it. Gives the process's exit status; messages go
// to `err`.
int RenderChart(const std::string& input, const std::string& output, const RenderOptions& options, std::ostream& err);

}  // namespace pulsor
