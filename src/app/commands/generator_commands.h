#pragma once
// The commands of expression-driven drawing besides the dialogs: quick
// update of every marked row, and writing and reading the chart's
// expressions as a CSV file. The edit command table runs them on the view.

#include <QString>
#include <functional>

class QWidget;

namespace pulsor {

struct EditCommandContext;

// "信号波形のｸｲｯｸ更新": draws every row marked for quick update. Gives
// whether the chart changed.
bool QuickUpdateCommand(QWidget* parent, EditCommandContext& ctx);
// "ｴｸｽﾎﾟｰﾄ": the chart's expressions into a CSV file the user names.
void ExportExpressionsCommand(QWidget* parent, EditCommandContext& ctx);
// "ｲﾝﾎﾟｰﾄ": a CSV file's expressions into the chart. Gives whether the
// chart changed.
bool ImportExpressionsCommand(QWidget* parent, EditCommandContext& ctx);

// Answers the two commands' file dialogs instead of a window (the tests set
// it); `save` tells which one asks, an empty path is Cancel. Unset, the file
// dialogs open.
using ExpressionFileChooser = std::function<QString(bool save)>;
void SetExpressionFileChooser(ExpressionFileChooser chooser);

}  // namespace pulsor
