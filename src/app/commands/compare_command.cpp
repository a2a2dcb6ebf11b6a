#include "app/commands/compare_command.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <vector>

#include "app/commands/menu_command.h"
#include "app/dialogs/measure/compare_dialog.h"
#include "app/frame/app_texts.h"
#include "app/frame/chart_view.h"
#include "app/frame/child_frame.h"
#include "app/frame/main_window.h"
#include "measure/chart_compare.h"
#include "measure/compare_texts.h"

namespace pulsor {

namespace {

void ShowMessage(QWidget* parent, std::string_view text) {
  QMessageBox::warning(parent, QString::fromUtf8(ui::AppTitle),
                       QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// A chart's name as its window shows it, without the modified mark.
QString ChartTitle(const CChildFrame& child) { return child.DisplayName(); }

void RunCompareCommand(CMainFrame& frame) {
  // The charts open before the new one, in the order of the window list.
  std::vector<QPointer<CChildFrame>> charts;
  QStringList titles;
  for (QMdiSubWindow* window : frame.mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
    auto* child = qobject_cast<CChildFrame*>(window);
    if (!child || ChartTitle(*child).isEmpty()) continue;
    charts.emplace_back(child);
    titles << ChartTitle(*child);
  }
  // The result is a new untitled chart; it stays open, empty, when the
  // comparison cannot run or is cancelled.
  QPointer<CChildFrame> result = frame.NewChart(false);
  if (!result) return;
  if (charts.size() < 2) return ShowMessage(&frame, msg::CompareTooFewCharts);
  CCompareSigsDlg dialog(titles, &frame);
  if (dialog.exec() != QDialog::Accepted) return;
  const int a = dialog.first(), b = dialog.second();
  const auto valid = [&](int i) { return i >= 0 && i < static_cast<int>(charts.size()) && charts[i]; };
  // A chart closed while the dialog was open, or the result itself gone.
  if (!valid(a) || !valid(b) || !result) {
    return ShowMessage(&frame, msg::CompareChartNotFound);
  }
  CompareOptions options;
  options.alignFirst = dialog.alignFirst();
  options.alignSecond = dialog.alignSecond();
  CPlsDoc& doc = result->doc();
  CompareCharts(charts[a]->doc(), charts[b]->doc(), options, doc);
  doc.CommitChange();
  result->view()->viewport()->update();
}

}  // namespace

void AddCompareCommand(CMainFrame& frame, QMenu& menu) {
  QAction* action = AddCommand(&menu, ui::MenuCompare, "actionCompare");
  QObject::connect(action, &QAction::triggered, &frame, [&frame] { RunCompareCommand(frame); });
}

}  // namespace pulsor
