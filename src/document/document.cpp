/*
 * Holds one chart's rows, annotations and settings, and makes every edit end in one place. An edit
 * finishes with CommitChange, which refreshes the row summaries, records the state in the undo
 * history, raises the content revision, sets the modified flag, runs the measurement hook and then
 * tells every observer. Undo, Redo and RevertToLastCommit first restore a state from the history
 * and then run the same tail, without recording a new state. CommitView runs only the hook and the
 * observers. ExtendClocks regenerates clock rows from the end that the other rows give.
 */
#include "document/document.h"

#include <algorithm>

#include "document/undo.h"

namespace pulsor {

CPlsDoc::CPlsDoc() : history_(std::make_unique<UndoHistory>()) {}

CPlsDoc::~CPlsDoc() = default;

// Observers, the undo history, the modified flag and the content revision are left alone here;
// ReadDocument calls this before it reads a file.
void CPlsDoc::ResetDocument(const PrintSettings& defaultPrint) {
  viewWidth = 256;
  viewHeight = 64;
  itemWidth = 384;
  itemHeight = 140;
  numberColumnWidth = 24;
  nameColumnWidth = 96;
  ioColumnWidth = 32;
  logColumnWidth = 32;
  backgroundColor = 0xFFFFFF;
  frameColor = 0;
  rowLineColor = 0xE0E0E0;
  columnLineColor = 0xE0E0E0;
  frameStyle = rowLineStyle = columnLineStyle = 0;
  hiddenMarkColor = hiddenMarkStyle = 0;
  chartFont = ChartFont{};
  firstRow = 0;
  timeAxis.rulerMode = 3;  // the rest of the axis keeps its values

  printSettings = defaultPrint;

  applyValueLineStyles = 0;
  keepWidthCursorSpan = keepTriggerCursorSpan = 0;
  ValueLineStyles = ValueLineStyleTable{};
  markEdges = markMasks = markHotSpots = displayFlags = 0;

  signals.clear();
  marks.clear();
  comments.clear();
  cursors.clear();
  itemViews.clear();
  openFailed = 0;

  exportSettings.Reset();
  currentStyle = RowStyle{};
  defaultRowStyle = RowStyle{};
  markStyle = SMark{};
  cursorList = CursorList{};
}

namespace {

// Takes the latest time of any row that has a waveform: sine rows give their endTime field, the
// other rows give the time of the last change point in their list. Rows with no waveform or no
// change points add nothing, so an empty chart gives 0.0. Example: rows ending at 5e9 and 8e9 give
// 8e9.
double EndTime(const RowList& rows, bool withClocks) {
  double end = 0.0;
  for (const CSignal& row : rows) {
    if (!row.HasWaveform() || (!withClocks && row.kind == KIND_CLOCK)) continue;
    if (row.kind == KIND_SINE) {
      end = std::max(end, row.endTime);
    } else if (!row.edges.empty()) {
      end = std::max(end, row.edges.back().time);
    }
  }
  return end;
}

}  // namespace

double CPlsDoc::ChartEndTime() const { return EndTime(signals, true); }

double CPlsDoc::EndTimeWithoutClocks() const { return EndTime(signals, false); }

void CPlsDoc::InsertSignal(int index, const CSignal& row) {
  // Only an existing position is accepted: an index equal to the row count is refused, so adding
  // at the end goes through AppendSignal. A refused index changes nothing and reports nothing.
  if (index < 0 || index >= static_cast<int>(signals.size())) return;
  signals.insert(static_cast<size_t>(index), row);
}

void CPlsDoc::AppendSignal(const CSignal& row) { signals.push_back(row); }

void CPlsDoc::ExtendClocks(double viewRightTime, const ClockLimits& limits) {
  const double chartEnd = EndTimeWithoutClocks();
  // Example: a view ending at 2e9 on a chart whose other rows end at 5e9 brings the clocks up to
  // 5e9.
  const double rightEdge = std::max(viewRightTime, chartEnd);
  const double origin = timeAxis.originTime;
  for (size_t i = 0; i < signals.size(); ++i) {
    const CSignal& row = signals[i];
    if (row.kind != KIND_CLOCK || ClockIsCurrent(row, rightEdge, origin, chartEnd)) continue;
    GenerateClock(signals.Mutable(i), rightEdge, origin, chartEnd, limits);
  }
}

void CPlsDoc::CommitChange() {
  // The summaries are refreshed before PushState so that the stored state carries them. The
  // revision is raised before the hook and the observers run, so they read the new value.
  signals.RefreshSummaries();
  history_->PushState(*this);
  ++contentRevision_;
  modified_ = true;
  if (measure_) measure_(*this);
  NotifyAll();
}

void CPlsDoc::CommitView() {
  if (measure_) measure_(*this);
  NotifyAll();
}

bool CPlsDoc::CanUndo() const { return history_->CanUndo(); }
bool CPlsDoc::CanRedo() const { return history_->CanRedo(); }

void CPlsDoc::Undo() {
  // When the history has nothing to undo, nothing else happens: no revision change and no
  // notification. The modified flag is left as it is.
  if (!history_->Undo(*this)) return;
  ++contentRevision_;
  if (measure_) measure_(*this);
  NotifyAll();
}

void CPlsDoc::Redo() {
  if (!history_->Redo(*this)) return;
  ++contentRevision_;
  if (measure_) measure_(*this);
  NotifyAll();
}

void CPlsDoc::RevertToLastCommit() {
  // The selection flags are saved first because restoring the state overwrites every comment, and
  // with it the flags.
  std::vector<int32_t> selected;
  selected.reserve(comments.size());
  for (const SComment& shape : comments) selected.push_back(shape.selected);
  if (!history_->RestoreCurrent(*this)) return;
  // Between two commits shapes are only added at the end, so the shapes of
  // the commit are the first ones of the list they had.
  for (size_t i = 0; i < comments.size() && i < selected.size(); ++i) comments[i].selected = selected[i];
  ++contentRevision_;
  if (measure_) measure_(*this);
  NotifyAll();
}

void CPlsDoc::ResetHistory() {
  // Unlike a commit, this raises no revision and tells no observer.
  signals.RefreshSummaries();
  history_->ResetHistory(*this);
}

void CPlsDoc::AddObserver(DocumentObserver* observer) {
  // An observer that is already registered is not added again, so it is told only once for each
  // change.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
    observers_.push_back(observer);
  }
}

void CPlsDoc::RemoveObserver(DocumentObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CPlsDoc::NotifyAll() {
  // A window may close itself while told; work on a copy of the list.
  std::vector<DocumentObserver*> observers = observers_;
  // Observers added during this loop are told only from the next change on.
  for (DocumentObserver* observer : observers) observer->DocumentChanged();
}

}  // namespace pulsor
