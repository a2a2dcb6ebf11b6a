#pragma once
// Reading the text exports of logic analyzers: the CSV export of the Agilent
// 16900/1690 series, the data text of the Tektronix TLA5000 series and the
// data text of the 日本データシステム PLA-2532/5032 series. Each column of the
// export becomes a row of the chart and each sample line adds change points
// where a column's value changes; the ruler keeps the instrument's own times.
//
// The rows are built aside and only go into the chart once the whole file is
// read, so a failed or cancelled import leaves the chart as it was.

#include <cstdint>
#include <string>
#include <string_view>

#include "document/document.h"
#include "import/import_common.h"

namespace pulsor {

// How a reader asks the user a question with Yes and No buttons. The editor
// shows a message box, the command line and the tests answer themselves.
class YesNoPrompt {
 public:
  virtual ~YesNoPrompt() = default;
  // `text` under `caption`, with a warning icon; true for Yes.
  virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;
};

// The format indexes of the analyzer dialog (kept as "analyzer.file.format").
enum AnalyzerFormat : int32_t { ANALYZER_AGILENT = 0, ANALYZER_TEKTRONIX = 1, ANALYZER_NDS = 2 };

inline constexpr int64_t kDefaultAnalyzerEdgeLimit = 154202;

struct AnalyzerImportOptions {
  int32_t format = ANALYZER_AGILENT;
  // Above this many change points the Agilent and Tektronix readers ask once
  // whether to go on ("analyzer.maxnumofedge").
  int64_t maxEdges = kDefaultAnalyzerEdgeLimit;
  // The width of the desktop in pixels: the whole record is zoomed to fit it.
  int32_t desktopWidth = 1920;
  // Asked when the change-point limit is passed; without one the reading
  // goes on as if the answer were Yes.
  YesNoPrompt* prompt = nullptr;
};

// Runs the reader of `options.format` on `path` and appends its rows to
// `doc`. A format index out of range fails with the internal error
// "LoadByLA0"; a desktop width below 1 with the chosen reader's internal
// error 1. On failure or cancel the chart is untouched; the caller asks for
// the file and commits or resets the chart's history afterwards.
ImportResult LoadByLA(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                      ImportProgress* progress = nullptr);

// The three readers; `options.format` is not looked at.
ImportResult LoadByLA_HP(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                         ImportProgress* progress = nullptr);
ImportResult LoadByLA_TEK(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                          ImportProgress* progress = nullptr);
ImportResult LoadByLA_NDS(CPlsDoc& doc, const std::string& path, const AnalyzerImportOptions& options,
                          ImportProgress* progress = nullptr);

}  // namespace pulsor
