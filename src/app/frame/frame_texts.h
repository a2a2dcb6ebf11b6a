#pragma once
// The editor's own texts of the annotation menus, the bus-value dialog and
// the main frame's additions, as the program shows them. The commands' own
// items are in view/annotations/annotation_messages.h and app/commands/edit_texts.h.

namespace pulsor::ui {

// The main menu that gathers the annotation tools and commands.
inline constexpr char MenuInsert[] = "挿入(&I)";
// The submenu of the mark commands ("ここに追加(&A)...", "削除(&D)...").
inline constexpr char MenuMarks[] = "ﾏｰｸ(&N)";
// The ruler band's own units ("目盛の拡張設定").
inline constexpr char MenuRulerUnits[] = "目盛の拡張設定(&U)...";

// The bus-value dialog ("CSetBusValueDlg").
inline constexpr char BusValueCaption[] = "ﾊﾞｽ値";
inline constexpr char BusValueLabel[] = "値(&V):";

}  // namespace pulsor::ui
