/*
 * Tests the document's undo history. CommitChange records a snapshot of the content, and Undo and
 * Redo move through the snapshots within a capacity. A new commit drops the redo branch. Snapshots
 * share every row that did not change, together with its painting summary. Observers and a
 * measurement hook run on each commit, undo, redo and view commit, and RevertToLastCommit throws
 * away uncommitted edits.
 */
#include "document/undo.h"

#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "document/config.h"

namespace pulsor {
namespace {

using testing::Edge;

// Changes the first row's name: one undoable step.
void Change(CPlsDoc& doc, int n) {
  // Mutable gives a writable copy of just this row. CommitChange then records the new state as one
  // step.
  doc.signals.Mutable(0).name = "step " + std::to_string(n);
  doc.CommitChange();
}

CPlsDoc& OneRowChart(CPlsDoc& doc) {
  doc.signals.push_back(CSignal{});
  // Makes the one-row chart the first state, so each Change adds exactly one step.
  doc.ResetHistory();
  return doc;
}

TEST(Undo, DefaultDepthAllows32Steps) {
  CPlsDoc doc;
  OneRowChart(doc);
  // 40 steps against room for 32. The undos stop at step 40 - 32 = 8, because the start and steps
  // 1 to 7 were dropped.
  for (int i = 1; i <= 40; ++i) Change(doc, i);
  int undone = 0;
  while (doc.CanUndo()) {
    doc.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 32);
  EXPECT_EQ(doc.signals[0].name, "step 8");
  doc.Undo();  // refused
  EXPECT_EQ(doc.signals[0].name, "step 8");
  while (doc.CanRedo()) doc.Redo();
  EXPECT_EQ(doc.signals[0].name, "step 40");
}

TEST(Undo, NewChangeDiscardsTheRedoBranch) {
  CPlsDoc doc;
  OneRowChart(doc);
  Change(doc, 1);
  Change(doc, 2);
  doc.Undo();
  EXPECT_TRUE(doc.CanRedo());
  // The redo branch that held step 2 is gone. Redo is refused, and undo leads back to step 1.
  Change(doc, 3);
  EXPECT_FALSE(doc.CanRedo());
  doc.Redo();
  EXPECT_EQ(doc.signals[0].name, "step 3");
  doc.Undo();
  EXPECT_EQ(doc.signals[0].name, "step 1");
}

TEST(Undo, DepthZeroKeepsOneStep) {
  CPlsDoc doc;
  // A configured depth of 0 still leaves room for one step, so there is one undo and no more.
  doc.history().SetCapacity(UndoCapacity(ParseConfig("$undo.depth,0\n").undoDepth));
  OneRowChart(doc);
  Change(doc, 1);
  Change(doc, 2);
  doc.Undo();
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(doc.signals[0].name, "step 1");
}

TEST(Undo, RestoresContentButNotPrintOrStyleOrModifiedFlag) {
  CPlsDoc doc;
  OneRowChart(doc);
  doc.SetModified(false);

  // Each of these belongs to the content of the snapshot and must come back on undo.
  doc.signals.Mutable(0).edges = {Edge(0, LV_H), Edge(100, LV_L)};
  doc.marks.push_back({"m", 50});
  doc.comments.push_back(SComment{});
  doc.cursors.push_back(SCursor{});
  doc.timeAxis.originTime = 777;
  doc.timeAxis.hiddenRanges.push_back({10, 20});
  doc.ValueLineStyles[1].color = 0xFF;
  doc.CommitChange();
  EXPECT_TRUE(doc.IsModified());
  doc.SetModified(false);  // as after a save

  // Print settings, current style and item views are changed only after the commit. Undo must
  // leave them as they are.
  doc.printSettings.areaTimeSet = 1;
  doc.currentStyle.color = 0x00FF00;
  doc.itemViews.push_back(SItemView{});

  doc.Undo();
  EXPECT_TRUE(doc.signals[0].edges.empty());
  EXPECT_TRUE(doc.marks.empty());
  EXPECT_TRUE(doc.comments.empty());
  EXPECT_TRUE(doc.cursors.empty());
  EXPECT_EQ(doc.timeAxis.originTime, 0);
  EXPECT_TRUE(doc.timeAxis.hiddenRanges.empty());
  EXPECT_EQ(doc.ValueLineStyles[1].color, 0);
  EXPECT_EQ(doc.printSettings.areaTimeSet, 1);
  EXPECT_EQ(doc.currentStyle.color, 0x00FF00);
  EXPECT_EQ(doc.itemViews.size(), 1u);
  // The modified flag was cleared as a save would clear it. Undo must not set it again.
  EXPECT_FALSE(doc.IsModified());  // undo leaves the flag alone

  doc.Redo();
  EXPECT_EQ(doc.signals[0].edges.size(), 2u);
  EXPECT_EQ(doc.timeAxis.originTime, 777);
}

// A commit copies only the row that was made mutable. The identity pointers of all other rows stay
// the same in the document and in both snapshots.
TEST(Undo, ACommitSharesEveryRowItDidNotChange) {
  CPlsDoc doc;
  for (int i = 0; i < 1000; ++i) {
    CSignal row;
    row.edges = {Edge(0, LV_L), Edge(10, LV_H), Edge(20, LV_L)};
    doc.signals.push_back(row);
  }
  doc.ResetHistory();
  std::vector<const CSignal*> before;
  for (size_t i = 0; i < doc.signals.size(); ++i) before.push_back(doc.signals.Identity(i));

  // Only row 500 gets a new identity. The older snapshot keeps the original row with value H.
  doc.signals.Mutable(500).edges[1].SetValue(LV_Z);
  doc.CommitChange();

  const DocSnapshot& older = doc.history().state(0);
  const DocSnapshot& newer = doc.history().state(1);
  for (size_t i = 0; i < doc.signals.size(); ++i) {
    EXPECT_EQ(older.signals.Identity(i), before[i]);
    if (i == 500) {
      EXPECT_NE(doc.signals.Identity(i), before[i]);
      EXPECT_EQ(older.signals[i].edges[1].value(), LV_H);
    } else {
      ASSERT_EQ(doc.signals.Identity(i), before[i]) << "row " << i << " was copied";
    }
    EXPECT_EQ(newer.signals.Identity(i), doc.signals.Identity(i));
  }

  // Undo hands the old rows back without copying them.
  doc.Undo();
  EXPECT_EQ(doc.signals.Identity(500), before[500]);
  EXPECT_EQ(doc.signals[500].edges[1].value(), LV_H);
}

// Busy rows carry a painting summary. A commit makes it again for the rows it
// changed only; the others, and the undo history, keep the one they had.
TEST(Undo, ACommitSummarisesOnlyTheRowsItChanged) {
  CPlsDoc doc;
  for (int r = 0; r < 3; ++r) {
    CSignal row;
    // 5000 points are enough for a row to get a summary. The two-point row below gets none.
    for (int i = 0; i < 5000; ++i) row.edges.push_back(Edge(i, i % 2 ? LV_H : LV_L));
    doc.signals.push_back(row);
  }
  CSignal quiet;
  quiet.edges = {Edge(0, LV_L), Edge(10, LV_H)};
  doc.signals.push_back(quiet);
  EXPECT_EQ(doc.signals.Summary(0), nullptr);  // none before the first commit
  // ResetHistory acts as a commit, so summaries exist from here on.
  doc.ResetHistory();
  const EdgeSummary* untouched = doc.signals.Summary(0);
  const EdgeSummary* changed = doc.signals.Summary(1);
  ASSERT_NE(untouched, nullptr);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(doc.signals.Summary(3), nullptr);  // few change points: no summary
  // Values(n) is a bit set of the logic values in one part of the row. The first part holds only L
  // and H.
  EXPECT_EQ(changed->Values(0), (1u << LV_L) | (1u << LV_H));

  // An edit drops the row's summary until it is committed.
  doc.signals.Mutable(1).edges[70].SetValue(LV_X);
  EXPECT_EQ(doc.signals.Summary(1), nullptr);
  doc.CommitChange();
  EXPECT_EQ(doc.signals.Summary(0), untouched);
  ASSERT_NE(doc.signals.Summary(1), nullptr);
  EXPECT_NE(doc.signals.Summary(1)->Values(1) & (1u << LV_X), 0u);
  EXPECT_EQ(doc.signals.Summary(1)->Values(0) & (1u << LV_X), 0u);

  doc.Undo();
  EXPECT_EQ(doc.signals.Summary(1), changed);
  EXPECT_EQ(doc.signals.Summary(0), untouched);
}

// Counts each time the document tells its views about a change.
struct CountingObserver : DocumentObserver {
  int calls = 0;
  void DocumentChanged() override { ++calls; }
};

TEST(Undo, EveryEndingTellsTheViews) {
  CPlsDoc doc;
  OneRowChart(doc);
  CountingObserver view;
  doc.AddObserver(&view);
  int measured = 0;
  doc.SetMeasurementHook([&measured](CPlsDoc&) { ++measured; });

  // The commit, CommitView, Undo and the first Redo make four calls. The refused Redo makes none.
  Change(doc, 1);
  doc.CommitView();
  EXPECT_EQ(doc.history().size(), 2u);  // CommitView adds no state
  doc.Undo();
  doc.Redo();
  doc.Redo();  // not possible: nothing happens
  EXPECT_EQ(view.calls, 4);
  EXPECT_EQ(measured, 4);
  doc.RemoveObserver(&view);
  // A removed observer gets no further calls.
  Change(doc, 2);
  EXPECT_EQ(view.calls, 4);
}

TEST(Undo, RevertingToTheLastCommitDropsWhatCameAfterItButKeepsTheShapeSelection) {
  CPlsDoc doc;
  OneRowChart(doc);
  SComment shape;
  shape.time2 = 10;
  doc.comments = {shape};
  Change(doc, 1);
  CountingObserver view;
  doc.AddObserver(&view);
  const uint64_t revision = doc.ContentRevision();

  // Uncommitted: a row, a moved and selected shape, a new shape.
  doc.signals.push_back(CSignal{});
  doc.comments[0].time2 = 20;
  doc.comments[0].selected = 1;
  doc.comments.push_back(shape);
  doc.RevertToLastCommit();
  EXPECT_EQ(doc.signals.size(), 1u);
  EXPECT_EQ(doc.signals[0].name, "step 1");
  ASSERT_EQ(doc.comments.size(), 1u);
  EXPECT_EQ(doc.comments[0].time2, 10);
  EXPECT_EQ(doc.comments[0].selected, 1);
  EXPECT_EQ(doc.history().size(), 2u);
  EXPECT_EQ(view.calls, 1);
  // Reverting counts as a content change and raises the revision. CommitView below does not.
  EXPECT_GT(doc.ContentRevision(), revision);

  // A view change is no change of the content.
  const uint64_t reverted = doc.ContentRevision();
  doc.CommitView();
  EXPECT_EQ(doc.ContentRevision(), reverted);
  doc.RemoveObserver(&view);
}

}  // namespace
}  // namespace pulsor
