#pragma once
// The texts of the annotations and cursors, as the program shows them: the
// tool commands, the mark, text-box, time-scale, cursor and turnaround
// dialogs, and their question. "\t" separates a menu item from its shortcut;
// "\r\n" is a carriage return and a line feed.
//
// The messages of the time-scale dialog are those of the row dialogs
// (msg::WidthEntry, msg::ZeroWidth, msg::ZeroAngleInterval in
// model/messages.h); the mark position's is msg::PositionEntry.

#include <string_view>

namespace pulsor::ui {

// ---- Shape tools ---------------------------------------------------------------------

inline constexpr char MenuTextBox[] = "ﾃｷｽﾄﾎﾞｯｸｽ(&X)\tCtrl+J";
inline constexpr char MenuRectangle[] = "矩形(&E)";
inline constexpr char MenuCircle[] = "円(&C)";
inline constexpr char MenuLine[] = "線(&L)";
inline constexpr char MenuArrow[] = "矢印(&A)";
// The tool-bar button of the shape selection.
inline constexpr char ShapeSelectPrompt[] = "描画ｵﾌﾞｼﾞｪｸﾄを選択する";
inline constexpr char MenuReverseArrows[] = "ｺﾒﾝﾄ矢印の向きを反転";
inline constexpr char ContextReverseArrows[] = "矢印の向きを反転(&I)";

// The text box's dialog.
inline constexpr char TextBoxOpaque[] = "背景隠蔽(&T)";
// Our own caption of the text box's dialog.
inline constexpr char TextBoxCaption[] = "ﾃｷｽﾄﾎﾞｯｸｽ";

// ---- Marks -------------------------------------------------------------------------------

inline constexpr char MenuAddMark[] = "ここに追加(&A)...";
inline constexpr char MenuDeleteMark[] = "削除(&D)...";
inline constexpr char AddMarkCaption[] = "ﾏｰｸ追加";
inline constexpr char MarkLabelLabel[] = "ﾗﾍﾞﾙ(&L):";
inline constexpr char DeleteMarkCaption[] = "ﾏｰｸ削除";
inline constexpr char DeleteMarkListLabel[] = "対象(&T):";
inline constexpr char DeleteAllMarks[] = "すべて削除";

// The mark's settings.
inline constexpr char MarkPositionLabel[] = "位置(&P):";
inline constexpr char MarkLineStyleLabel[] = "線のスタイル(&L):";
inline constexpr char MarkLineWidthLabel[] = "線の太さ(&I):";
inline constexpr char MarkShowLabel[] = "ﾗﾍﾞﾙ(&L)";
inline constexpr char MarkLabelFrame[] = "ﾗﾍﾞﾙ枠(&F)";
inline constexpr char MarkShowLine[] = "ﾗｲﾝ(&I)";
inline constexpr char MarkSetAsDefault[] = "ﾏｰｸ表示の規定値に設定";
// Our own label of the mark's colour (the cursor dialogs' wording).
inline constexpr char MarkColorLabel[] = "色(&U):";
// Our own caption of the mark's settings.
inline constexpr char MarkSettingsCaption[] = "ﾏｰｸの設定";

// Jumping to marks: the first nine marks are items of the jump submenu
// ("&%d " with 1..9, the label, " (", the time, ")"); the rest are reached
// through the dialog.
inline constexpr char MarkJumpItemFormat[] = "&%d ";
inline constexpr char MenuOtherMarks[] = "その他のﾏｰｸへｼﾞｬﾝﾌﾟ(&M)...";
inline constexpr char MarkJumpCaption[] = "ﾏｰｸ ｼﾞｬﾝﾌﾟ";
inline constexpr char MarkJumpListLabel[] = "飛び先(&T):";

// ---- Time scales -------------------------------------------------------------------------

inline constexpr char MenuAppendTimeScale[] = "時間目盛(&M)";
inline constexpr char MenuInsertTimeScale[] = "時間目盛の挿入(&M)";
inline constexpr char AppendTimeScaleCaption[] = "時間目盛の追加";
inline constexpr char InsertTimeScaleCaption[] = "時間目盛の挿入";
inline constexpr char TimeScaleStyleLabel[] = "追加する目盛のｽﾀｲﾙ";
inline constexpr char TimeScaleKindTime[] = "ﾃﾞﾌｫﾙﾄ(時間)";
inline constexpr char TimeScaleKindCustom[] = "独自設定";
inline constexpr char TimeScaleKindAngle[] = "角度";
inline constexpr char ScaleWidthLabel[] = "幅(&W):";
inline constexpr char ScaleUnitNameLabel[] = "単位の名前(&U):";
inline constexpr char ScaleUnitPositionLabel[] = "単位の表示(&P):";
// The unit positions, in the order of their codes 0..2.
inline constexpr const char* ScaleUnitPositions[] = {"(表示なし)", "数値の左", "数値の右"};
inline constexpr char ScaleDegreeTimeLabel[] = "1°の時間幅(&D):";
inline constexpr char ScaleDegreeInterval[] = "°ごとに目盛付け(&E)";
inline constexpr char ScaleLoop[] = "360°でﾙｰﾌﾟ(&L)";

// The ruler band's own units (a button of the display-style dialog).
inline constexpr char RulerUnitsButton[] = "拡張設定...";
inline constexpr char RulerUnitsCaption[] = "目盛の拡張設定";
inline constexpr char RulerUnitsCustom[] = "目盛の幅を独自に設定する(&V)";
inline constexpr char RulerUnitsNote[] = "幅には0は設定できません.";

// ---- Cursor tools ------------------------------------------------------------------------

inline constexpr char MenuWidthCursor[] = "幅ｶｰｿﾙ(&K)\tCtrl+K";
inline constexpr char MenuTriggerCursor[] = "ﾄﾘｶﾞｶｰｿﾙ(&T)";
inline constexpr char MenuTurnaroundMark[] = "ﾀｰﾝｱﾗｳﾝﾄﾞﾏｰｸ(&R)";

// ---- The cursor's settings ("CConfigCursorDlg") -------------------------------------------

// Our own caption of the cursor's settings.
inline constexpr char CursorSettingsCaption[] = "ｶｰｿﾙの設定";

inline constexpr char CursorShowWidth[] = "時間幅を表示(&R)";
inline constexpr char CursorShowLabel[] = "略号名を表示(&S)";
inline constexpr char CursorMoveLeftEnd[] = "左の端点を動かす(&D)";
inline constexpr char CursorTextOutLeft[] = "ﾃｷｽﾄ追い出しは左へ(&F)";
inline constexpr char CursorDetached[] = "端点をエッジに吸着しない(&K)";
inline constexpr char CursorTypeLabel[] = "基本形状(&M):";
// The cursor types 0 and 1, in that order.
inline constexpr const char* CursorTypes[] = {"幅", "ﾄﾘｶﾞ"};
inline constexpr char CursorEndShapeGroup[] = "端点形状";
inline constexpr char CursorLeftShapeLabel[] = "左(&E):";
inline constexpr char CursorRightShapeLabel[] = "右(&G):";
// The end shapes by list position p; the stored code is 1 - p.
inline constexpr const char* CursorEndShapes[] = {"○", "←", "(なし)"};
inline constexpr char CursorEndHeightGroup[] = "端点の高さ";
// The end heights by their codes 0..2.
inline constexpr const char* CursorEndHeights[] = {"自動", "上端", "下端"};
// Our own labels of the two end-height lists.
inline constexpr char CursorLeftHeightLabel[] = "左:";
inline constexpr char CursorRightHeightLabel[] = "右:";
inline constexpr char CursorShowThreshold[] = "ｽﾚｯｼｮﾙﾄﾞを表示する(&H)";
inline constexpr char CursorLeftThresholdLabel[] = "左文字列(&J):";
inline constexpr char CursorRightThresholdLabel[] = "右文字列(&C):";
inline constexpr char CursorSubscriptNote[] =
    "ｱﾝﾀﾞｰｽｺｱ2つ(\"_ _\")で下付き文字ﾓｰﾄﾞと通常ﾓｰﾄﾞが切り替わります。";
inline constexpr char CursorColorLabel[] = "色(&U):";
inline constexpr char CursorLineStyleLabel[] = "線のｽﾀｲﾙ(&L):";
inline constexpr char CursorLineWidthLabel[] = "線の太さ(&I):";
inline constexpr char CursorFontFaceLabel[] = "ﾌｫﾝﾄﾌｪｰｽ(&T):";
inline constexpr char CursorFontSizeLabel[] = "文字ﾎﾟｲﾝﾄ(&P):";
inline constexpr char CursorBold[] = "ﾎﾞｰﾙﾄﾞ(&B)";
inline constexpr char CursorItalic[] = "ｲﾀﾘｯｸ(&A)";
inline constexpr char CursorDelete[] = "削除";
inline constexpr char CursorInvertSign[] = "符号反転";

// ---- The turnaround mark's settings ("CConfigTurnAroundDlg") ------------------------------

inline constexpr char TurnaroundCaption[] = "ﾀｰﾝｱﾗｳﾝﾄﾞ";

// The line widths the mark, cursor and turnaround dialogs offer.
inline constexpr const char* AnnotationLineWidths[] = {"1", "2", "4"};

}  // namespace pulsor::ui

namespace pulsor::msg {

// Asked before "すべて削除" removes every mark.
inline constexpr std::string_view DeleteAllMarksQuestion = "登録されているすべてのﾏｰｸを削除します。よろしいですか?";

}  // namespace pulsor::msg
