/*
 * Fixed texts of the cursor list: window, menu and dialog labels, alert cell texts and file-dialog
 * filters under ui, and the messages SaveCursorList returns under msg.
 */
#pragma once
// The texts of the cursor list and its window, byte for byte as the program
// shows them. "\r\n" is a carriage return and a line feed.

#include <string_view>

namespace pulsor::ui {

// Labels with (&X) mark their access letter with an ampersand.
inline constexpr char MenuCursorList[] = "ｶｰｿﾙ一覧(&C)";
inline constexpr char CursorListCaption[] = "ｶｰｿﾙ一覧";
// Arrow labels matching MoveRowsUp and MoveRowsDown.
inline constexpr char CursorListUp[] = "↑";
inline constexpr char CursorListDown[] = "↓";
inline constexpr char CursorListHideButton[] = "隠す";
inline constexpr char CursorListShowAllButton[] = "すべて表示";
inline constexpr char CursorListAlertCheck[] = "ﾀｲﾐﾝｸﾞ・ｱﾗｰﾄを検出する";

// The window's menu and the list's context menu.
inline constexpr char CursorListSaveCsv[] = "&CSV(ｶﾝﾏ区切りﾃｷｽﾄ)...";
inline constexpr char CursorListSaveSylk[] = "&SYLKﾜｰｸｼｰﾄ...";
inline constexpr char CursorListPrint[] = "印刷(&P)...";
inline constexpr char CursorListPrintStyle[] = "印刷の設定(&R)...";
inline constexpr char CursorListClose[] = "閉じる(&X)";
inline constexpr char CursorListSelectAll[] = "すべて選択(&A)";
inline constexpr char CursorListCopyItem[] = "表をOLE形式でｺﾋﾟｰ(&J)";
inline constexpr char CursorListItemStyle[] = "OLEｱｲﾃﾑの表示ｽﾀｲﾙ(&Y)...";
inline constexpr char CursorListToggleAlert[] = "ｱﾗｰﾄを出す(&A)";
inline constexpr char CursorListHide[] = "隠す(&H)";
inline constexpr char CursorListShowAll[] = "すべての隠した行を表示(&A)";
inline constexpr char CursorListInvert[] = "符号の反転(&D)";
inline constexpr char CursorListJump[] = "このｶｰｿﾙへｼﾞｬﾝﾌﾟ(&J)";
inline constexpr char CursorListSortColumns[] = "ｶﾗﾑの並び替え(&C)...";

// Alert cells.
inline constexpr char CursorListBelowMin[] = "< MIN";
// AlertText returns these for BelowMin and AboveMax, and CellText shows them only while the alert
// flag is on.
inline constexpr char CursorListAboveMax[] = "> MAX";

// The small dialogs.
inline constexpr char CursorListRenameCaption[] = "ｶﾗﾑ名の変更";
// Captions and labels of the dialog whose steps are ColumnOrderEdit's Add, Back, Up and Down.
inline constexpr char CursorListSortCaption[] = "ｶﾗﾑの並び替え";
inline constexpr char CursorListAvailable[] = "追加できるｶﾗﾑ(&W)";
inline constexpr char CursorListDisplayed[] = "表示するｶﾗﾑ(&P)";
inline constexpr char CursorListAdd[] = "→追加(&A)";
inline constexpr char CursorListBack[] = "←戻す(&B)";
inline constexpr char CursorListColumnUp[] = "↑(&U)";
inline constexpr char CursorListColumnDown[] = "↓(&D)";
inline constexpr char CursorListPrintStyleCaption[] = "ｶｰｿﾙ一覧 印刷の設定";
inline constexpr char CursorListItemStyleCaption[] = "ｶｰｿﾙ一覧 OLEｱｲﾃﾑの表示ｽﾀｲﾙ";
inline constexpr char CursorListColumnFont[] = "ｶﾗﾑのﾌｫﾝﾄ";
inline constexpr char CursorListValueFont[] = "値のﾌｫﾝﾄ";

// File dialogs: filter in the program's "|" form, and default extensions.
inline constexpr char CursorListCsvFilter[] = "ｶﾝﾏ区切りﾃｷｽﾄ(*.csv)|*.csv|全て(*.*)|*.*||";
// Extensions without the dot, given alongside each filter.
inline constexpr char CursorListCsvExtension[] = "csv";
inline constexpr char CursorListSylkFilter[] = "SYLKﾜｰｸｼｰﾄ(*.slk)|*.slk|全て(*.*)|*.*||";
inline constexpr char CursorListSylkExtension[] = "slk";

}  // namespace pulsor::ui

namespace pulsor::msg {

// Set as the message when HasCursorListContent finds nothing to save.
inline constexpr std::string_view CursorListEmpty = "対象となるｶｰｿﾙ情報が存在しません。";
// Set as the message when the file write fails.
inline constexpr std::string_view CursorListSaveFailed = "ﾌｧｲﾙの保存に失敗しました。";
// Ends in two CR LF pairs, so the first lost character that SaveCursorList appends stands after a
// blank line.
inline constexpr std::string_view CursorListUtf8 =
    "ｺｰﾄﾞﾍﾟｰｼﾞ932で表せない文字があるため、ﾌｧｲﾙをUTF-8で保存しました。\r\n\r\n";

}  // namespace pulsor::msg
