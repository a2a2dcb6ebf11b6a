// Loads a chart from arbitrary bytes and paints it as the window does after
// opening a file (clocks extended to the window's right edge, then Draw), at
// a large and at a small window size. Run with a timeout: what this finds is
// mostly paint loops that a crafted chart makes endless.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document/document_file.h"
#include "view/draw/draw.h"
#include "view/draw/recording_surface.h"
#include "view/geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pulsor::CPlsDoc doc;
  const pulsor::ReadResult result =
      pulsor::ReadDocument(doc, std::string_view(reinterpret_cast<const char*>(data), size));
  // A damaged chart keeps what was read, and the editor does not open it;
  // only a chart that reads is drawn.
  if (!result.ok()) return 0;
  struct WindowSize {
    int width, height;
  };
  for (const WindowSize size : {WindowSize{1280, 900}, WindowSize{97, 61}}) {
    doc.viewWidth = size.width;
    doc.viewHeight = size.height;
    // The window regenerates the clocks up to its right edge on opening and
    // on every resize before it paints.
    doc.ExtendClocks(pulsor::XToTime(doc, doc.viewWidth));
    pulsor::RecordingSurface surface;
    pulsor::Draw(surface, doc, pulsor::DrawOptions{});
  }
  return 0;
}
