#pragma once
// The texts of printing and of the embedded items: menu texts, dialog
// captions, labels, questions and messages, byte for byte as the program
// shows them. "\r\n" and "\n" are line breaks as the program writes them.
// Labels the program did not name before are marked as our own.

#include <string_view>

namespace pulsor::ui {

// ---- Menu texts --------------------------------------------------------------------
inline constexpr char MenuPrint[] = "印刷(&P)...\tCtrl+P";
inline constexpr char MenuPrinter[] = "ﾌﾟﾘﾝﾀ(&R)...";
inline constexpr char MenuPrintScale[] = "倍率を設定(&M)...";
inline constexpr char MenuPrintOptions[] = "文書(&O)...";
inline constexpr char MenuPrintArea[] = "範囲を設定(&A)...";
inline constexpr char MenuPrintAreaClear[] = "範囲の初期化(&C)...";
inline constexpr char MenuCopyAsItem[] = "OLE形式でｺﾋﾟｰ(&J)";
inline constexpr char MenuItemStyle[] = "OLEｱｲﾃﾑの表示ｽﾀｲﾙ(&Y)...";
inline constexpr char MenuItemArea[] = "OLEｱｲﾃﾑ表示領域の更新(&J)";
// Our own: the submenu of the print settings commands.
inline constexpr char MenuPrintSettings[] = "印刷設定";

// ---- Questions (はい / いいえ) -------------------------------------------------------
inline constexpr char PrintScaleCaption[] = "印刷倍率の設定";
inline constexpr char PrintScaleText[] = "現在ウィンドウに表示されている時間軸の倍率で、印刷を行うように設定します。";
inline constexpr char PrintAreaCaption[] = "印刷範囲の設定";
inline constexpr char PrintAreaText[] = "現在選択されている範囲のみを印刷するように設定します。";
inline constexpr char PrintAreaClearCaption[] = "印刷範囲の初期化";
inline constexpr char PrintAreaClearText[] = "印刷範囲の設定を初期化します。\nすべての範囲が印刷されるようになります。";
inline constexpr char AreYouSure[] = "よろしいですか?";
inline constexpr char YesButton[] = "はい";
inline constexpr char NoButton[] = "いいえ";

// ---- The print option dialog (CPrintOptionDlg) -----------------------------------------
inline constexpr char PrintOptionsCaption[] = "印刷ｵﾌﾟｼｮﾝ";
inline constexpr char PrintTitleLabel[] = "ﾀｲﾄﾙ(&T):";
inline constexpr char PrintMarginsGroup[] = "余白 (単位 mm)";
// Our own: the four margin labels.
inline constexpr char MarginTopLabel[] = "上:";
inline constexpr char MarginBottomLabel[] = "下:";
inline constexpr char MarginLeftLabel[] = "左:";
inline constexpr char MarginRightLabel[] = "右:";
inline constexpr char PrintFrameGroup[] = "枠線";
inline constexpr const char* PrintFrameWidths[] = {"1", "2", "4"};
inline constexpr char PrintFontGroup[] = "ﾌｫﾝﾄ";
inline constexpr char PrintColorLabel[] = "色(&C):";
inline constexpr char PrintFileNameCheck[] = "ﾌｧｲﾙ名を印刷する(&N)";
inline constexpr char PrintPageNumberCheck[] = "ﾍﾟｰｼﾞ番号を印刷する(&P)";
inline constexpr char PrintDateCheck[] = "日時を印刷する(&E)";
inline constexpr char PrintMonochromeCheck[] = "常に白地に黒でﾓﾉｸﾛｰﾑ印刷(&M)";

// ---- The item style dialog (COleStyleDlg) ------------------------------------------------
inline constexpr char ItemStyleCaption[] = "OLEｱｲﾃﾑの表示ｽﾀｲﾙ";
inline constexpr char ItemShowNamesCheck[] = "信号名を表示する(&S)";
inline constexpr char ItemShowRulerCheck[] = "時間軸を表示する(&T)";
inline constexpr char ItemOuterFrameCheck[] = "外枠を表示する(&F)";
inline constexpr char ItemStyleNote[] = "OLEﾘﾝｸｱｲﾃﾑでは、ここで設定した内容がすべてに適用されます。";

}  // namespace pulsor::ui

namespace pulsor::msg {

inline constexpr std::string_view NoPrinterSettings = "有効なﾌﾟﾘﾝﾀの設定を取得できませんでした。";
inline constexpr std::string_view NoRowsToCopy = "ｺﾋﾟｰ範囲の中に有効な波形ﾃﾞｰﾀが含まれていません。";
// Our own: a margin that does not read as millimetres.
inline constexpr std::string_view PrintMarginEntry =
    "余白の値が不正です。\r\n\r\n0 以上の数値を mm 単位で入力してください。";

}  // namespace pulsor::msg
